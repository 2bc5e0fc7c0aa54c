#pragma once

#include "Image.h"

#include <cstdint>
#include <vector>

namespace veltrix::cli {

// Binary PGM ("P5") of a rank plane, lossless:
//
//   "P5\n" W " " H "\n" maxval "\n"   header, decimal numbers
//   W x H samples, top row first, each row left to right
//
// maxval is the largest rank. Samples are one byte when maxval <= 255 and
// two bytes, most significant first, when 256 <= maxval <= 65535. Ranks are
// whole numbers held as floats (exact up to 2^24), so each is written as the
// integer it holds.
//
// Throws ExportError when the plane is empty, holds no rank above 0 (a PGM
// maxval is at least 1), holds a rank that is negative or not whole, or a
// rank above 65535, the most a 16-bit sample can hold.
std::vector<std::uint8_t> encodeRanksPgm(const Image& ranks);

} // namespace veltrix::cli
