#pragma once

#include "model/Image.h"

#include <cstdint>
#include <vector>

namespace veltrix {

// The ranks of a run, losslessly, as 16-bit gray images (RanksTiff.h holds
// any rank). Ranks are whole numbers held as floats (exact up to 2^24), so
// each is written as the integer it holds. Top row first, each row left to
// right.
//
// Binary PGM ("P5"):
//
//   "P5\n" W " " H "\n" maxval "\n"   header, decimal numbers
//   W x H samples
//
// maxval is the largest rank. Samples are one byte when maxval <= 255 and
// two bytes, most significant first, when 256 <= maxval <= 65535.
//
// PNG: gray, 16 bits per sample, each sample the rank itself (65535 would be
// white), no interlace, no time stamp.
//
// Both throw ExportError when the plane is empty, holds no rank above 0 (a
// PGM maxval is at least 1), holds a rank that is negative or not whole, or a
// rank above 65535, the most a 16-bit sample can hold (SampleRangeError).
std::vector<std::uint8_t> encodeRanksPgm(const Image& ranks);
std::vector<std::uint8_t> encodeRanksPng(const Image& ranks);

// The most a 16-bit ranks image holds.
constexpr std::uint32_t kLargestRanksSample = 65535;

} // namespace veltrix
