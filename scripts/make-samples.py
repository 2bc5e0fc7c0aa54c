#!/usr/bin/env python3
"""Writes the sample seed bitmaps in samples/: 1-bit pictures, half of whose
pixels are white, placed by a fixed pseudo-random sequence so the files are
the same on every run."""
import struct
from pathlib import Path


def lcg(state):
    # Numerical Recipes' 32-bit generator: small, portable, reproducible.
    while True:
        state = (1664525 * state + 1013904223) & 0xFFFFFFFF
        yield state


def white_pixels(width, height, count, seed):
    cells = list(range(width * height))
    numbers = lcg(seed)
    for i in range(len(cells) - 1, 0, -1):  # Fisher-Yates shuffle
        j = next(numbers) % (i + 1)
        cells[i], cells[j] = cells[j], cells[i]
    return set(cells[:count])


def one_bit_bmp(width, height, white):
    stride = ((width + 31) // 32) * 4
    rows = []
    for y in reversed(range(height)):  # bottom row first
        row = bytearray(stride)
        for x in range(width):
            if y * width + x in white:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    return header + info + palette + pixels


def main():
    out = Path(__file__).resolve().parent.parent / "samples"
    out.mkdir(exist_ok=True)
    for side in (32, 64, 128):
        count = side * side // 2
        data = one_bit_bmp(side, side, white_pixels(side, side, count, seed=side))
        (out / f"seed-{side}x{side}.bmp").write_bytes(data)
        print(f"samples/seed-{side}x{side}.bmp: {side} x {side}, {count} white pixels")


if __name__ == "__main__":
    main()
