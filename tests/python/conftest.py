"""Shared helpers of the module's tests: the command-line tool, seeds and
the file formats the tool writes, decoded with nothing but NumPy."""
import os
import re
import struct
import subprocess

import numpy as np
import pytest

TOOL = os.environ.get("VELTRIX_SCREEN", "veltrix-screen")


def one_bit_bmp(width, height, white):
    """A 1-bit Windows bitmap (black and white palette, rows bottom up, each
    padded to 4 bytes) whose white pixels are the row-major indexes in white."""
    stride = ((width + 31) // 32) * 4
    bits = np.zeros(width * height, np.uint8)
    bits[list(white)] = 1
    rows = np.packbits(bits.reshape(height, width), axis=1)
    padded = np.zeros((height, stride), np.uint8)
    padded[:, :rows.shape[1]] = rows
    pixels = padded[::-1].tobytes()
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    return header + info + palette + pixels


def run_tool(*arguments):
    """Runs veltrix-screen; returns its standard output, fails on an error."""
    result = subprocess.run([TOOL, "--quiet", *map(str, arguments)], capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    return result.stdout


def random_seed(width, height, white_share, seed):
    """A 2-D uint8 seed, 255 white, and the same seed as a 1-bit bitmap."""
    generator = np.random.default_rng(seed)
    white = generator.random((height, width)) < white_share
    array = np.where(white, 255, 0).astype(np.uint8)
    bitmap = one_bit_bmp(width, height, set(np.flatnonzero(white).tolist()))
    return array, bitmap


def read_ranks_tiff(path):
    """The samples of the tool's 32-bit ranks TIFF: one strip, little-endian."""
    data = open(path, "rb").read()
    directory = struct.unpack_from("<I", data, 4)[0]
    count = struct.unpack_from("<H", data, directory)[0]
    tags = {}
    for entry in range(count):
        tag, kind, _, value = struct.unpack_from("<HHII", data, directory + 2 + 12 * entry)
        tags[tag] = value & 0xFFFF if kind == 3 else value  # SHORT values sit in the low bytes
    width, height, offset = tags[256], tags[257], tags[273]
    return np.frombuffer(data, "<u4", count=width * height, offset=offset).reshape(height, width)


def netpbm(path, magic):
    """Width, height, maxval (PBM: 1) and the bytes after the header's single final whitespace."""
    data = open(path, "rb").read()
    fields = rb"(\d+)\s+(\d+)\s+(\d+)" if magic != b"P4" else rb"(\d+)\s+(\d+)()"
    header = re.match(magic + rb"\s+" + fields + rb"\s", data)
    assert header, path
    width, height, maxval = (int(field or 1) for field in header.groups())
    return width, height, maxval, data[header.end():]


def read_pgm(path):
    """A binary PGM of 8 or 16 bits."""
    width, height, maxval, pixels = netpbm(path, b"P5")
    return np.frombuffer(pixels, ">u2" if maxval > 255 else "u1").reshape(height, width)


def read_pbm(path):
    """A binary PBM as uint8, 255 white (1 is black in the file)."""
    width, height, _, bits = netpbm(path, b"P4")
    rows = np.frombuffer(bits, np.uint8).reshape(height, -1)
    black = np.unpackbits(rows, axis=1)[:, :width]
    return np.where(black == 1, 0, 255).astype(np.uint8)


def write_pgm(path, picture):
    maxval = 65535 if picture.dtype == np.uint16 else 255
    height, width = picture.shape
    body = picture.astype(">u2").tobytes() if maxval > 255 else picture.tobytes()
    open(path, "wb").write(b"P5\n%d %d\n%d\n" % (width, height, maxval) + body)


def write_rgb_bmp(path, picture):
    """A 24-bit bitmap of an (rows, columns, 3) uint8 RGB array."""
    height, width, _ = picture.shape
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = picture[y, :, ::-1].tobytes()  # blue, green, red
        rows.append(row + bytes(stride - len(row)))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + pixels)


@pytest.fixture(scope="session")
def veltrix():
    import veltrix as module

    return module
