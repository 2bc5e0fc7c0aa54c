#!/usr/bin/env python3
"""Writes the seeds on which two builds of veltrix-screen are compared, as
24-bit bitmaps in the folder given, and prints one line per seed: its file
name and the matrix size to run it with. Random seeds come from a fixed
generator, so every run writes the same files. The set holds random seeds,
gray ones, seeds where equal densities are the rule, odd sizes, and every
matrix size from 0 to 16."""
import struct
import sys
from pathlib import Path


def lcg(state):
    # Numerical Recipes' 32-bit generator: small, portable, reproducible.
    while True:
        state = (1664525 * state + 1013904223) & 0xFFFFFFFF
        yield state


def random_bytes(width, height, seed, white_share, gray_share=0.0):
    numbers = lcg(seed)
    rows = []
    for _ in range(height):
        row = []
        for _ in range(width):
            draw = next(numbers) / 2**32
            if draw < gray_share:
                row.append(1 + next(numbers) % 254)
            elif draw < gray_share + white_share:
                row.append(255)
            else:
                row.append(0)
        rows.append(row)
    return rows


def pattern(width, height, white):
    return [[255 if white(x, y) else 0 for x in range(width)] for y in range(height)]


def bmp24(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(
        bytes(v for value in row for v in (value, value, value)).ljust(stride, b"\0") for row in reversed(rows)
    )
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


SEEDS = [
    # name, matrix size, first bytes (rows top to bottom)
    ("random-32x32", 8, lambda: random_bytes(32, 32, 1, 0.5)),
    ("random-24x20", 3, lambda: random_bytes(24, 20, 2, 0.3)),
    ("sparse-25x25", 12, lambda: random_bytes(25, 25, 3, 0.05)),
    ("dense-19x23", 5, lambda: random_bytes(19, 23, 4, 0.9)),
    ("random-17x17", 16, lambda: random_bytes(17, 17, 5, 0.5)),
    ("random-15x15", 11, lambda: random_bytes(15, 15, 6, 0.4)),
    ("gray-16x16", 4, lambda: random_bytes(16, 16, 7, 0.0, 1.0)),
    ("mixed-21x15", 10, lambda: random_bytes(21, 15, 8, 0.5, 0.25)),
    ("gray-14x14", 13, lambda: random_bytes(14, 14, 9, 0.2, 0.5)),
    ("gray128-16x16", 2, lambda: [[128] * 16 for _ in range(16)]),
    ("all-white-16x16", 5, lambda: pattern(16, 16, lambda x, y: True)),
    ("all-white-16x15", 15, lambda: pattern(16, 15, lambda x, y: True)),
    ("one-white-17x17", 4, lambda: pattern(17, 17, lambda x, y: (x, y) == (8, 8))),
    ("checker-16x16", 3, lambda: pattern(16, 16, lambda x, y: (x + y) % 2 == 0)),
    ("stripes-12x18", 6, lambda: pattern(12, 18, lambda x, y: x % 4 < 2)),
    ("lattice-20x20", 7, lambda: pattern(20, 20, lambda x, y: x % 4 == 0 and y % 4 == 0)),
    ("lattice-15x16", 14, lambda: pattern(15, 16, lambda x, y: x % 3 == 0 and y % 5 == 0)),
    ("odd-7x5", 0, lambda: random_bytes(7, 5, 10, 0.4)),
    ("odd-5x3", 1, lambda: random_bytes(5, 3, 11, 0.5)),
    ("odd-31x17", 9, lambda: random_bytes(31, 17, 12, 0.5)),
    ("all-black-8x8", 2, lambda: pattern(8, 8, lambda x, y: False)),
]


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, m, rows in SEEDS:
        (folder / f"{name}.bmp").write_bytes(bmp24(rows()))
        print(f"{name}.bmp {m}")


if __name__ == "__main__":
    main()
