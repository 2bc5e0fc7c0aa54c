#!/usr/bin/env python3
"""Writes samples/lattice-45-64x64.bmp: a seed that shows what the method is
for next to the random ones, a regular lattice of round white dots on a 45
degree grid (dot centres every 16 pixels along x and y and at the middle of
each such square), exactly half of the 64 x 64 pixels white. Each dot holds
the pixels nearest its centre; the last ring is cut the same way in every
dot, so all 32 dots are alike."""
from pathlib import Path

from one_bit_bmp import one_bit_bmp

SIDE = 64
SPACING = 16


def dot_centres():
    for cy in range(SPACING // 4, SIDE, SPACING):
        for cx in range(SPACING // 4, SIDE, SPACING):
            yield cx, cy
            yield cx + SPACING // 2, cy + SPACING // 2


def white_pixels():
    centres = list(dot_centres())
    keys = []
    for y in range(SIDE):
        for x in range(SIDE):
            best = None
            for cx, cy in centres:
                # Pixel centres sit half a pixel off the dot centres; the
                # tile wraps around.
                dx = (x + 0.5 - cx + SIDE / 2) % SIDE - SIDE / 2
                dy = (y + 0.5 - cy + SIDE / 2) % SIDE - SIDE / 2
                key = (dx * dx + dy * dy, -abs(dx), -abs(dy))
                best = key if best is None or key < best else best
            keys.append((best, y * SIDE + x))
    keys.sort()
    return {pixel for _, pixel in keys[: SIDE * SIDE // 2]}


def main():
    out = Path(__file__).resolve().parent.parent / "samples" / f"lattice-45-{SIDE}x{SIDE}.bmp"
    white = white_pixels()
    out.write_bytes(one_bit_bmp(SIDE, SIDE, white))
    print(f"samples/{out.name}: {SIDE} x {SIDE}, {len(white)} white pixels in {len(list(dot_centres()))} dots")


if __name__ == "__main__":
    main()
