#!/usr/bin/env python3
"""Writes the sample seed bitmaps in samples/: 1-bit pictures, half of whose
pixels are white, placed by a fixed pseudo-random sequence so the files are
the same on every run and with every Python.

The sequence is SplitMix64, whose every output bit is well mixed, and each
shuffle index is drawn from the whole 64-bit output without bias. (Taking
the low bits of a power-of-two-modulus generator, as an earlier version did,
leaves them with short periods: the seeds had columns of structure, spikes
at 0.25 and 0.5 cycles per pixel in their spectra.)"""
from pathlib import Path

from one_bit_bmp import one_bit_bmp


MASK64 = (1 << 64) - 1


def splitmix64(state):
    while True:
        state = (state + 0x9E3779B97F4A7C15) & MASK64
        z = state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK64
        yield z ^ (z >> 31)


def below(numbers, bound):
    """A uniform integer in 0 .. bound - 1: draws past the largest multiple
    of bound are thrown away, so no value is favoured."""
    limit = (1 << 64) - (1 << 64) % bound
    while True:
        value = next(numbers)
        if value < limit:
            return value % bound


def white_pixels(width, height, count, seed):
    cells = list(range(width * height))
    numbers = splitmix64(seed)
    for i in range(len(cells) - 1, 0, -1):  # Fisher-Yates shuffle
        j = below(numbers, i + 1)
        cells[i], cells[j] = cells[j], cells[i]
    return set(cells[:count])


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
