"""A 1-bit Windows bitmap (BITMAPINFOHEADER, black and white palette, rows
bottom up, each padded to 4 bytes) of a width x height picture whose white
pixels are the row-major indexes in `white`. Shared by the sample scripts."""

import struct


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
