#pragma once

#include "model/Image.h"

#include <cstdint>
#include <vector>

namespace veltrix {

// An 8-bit grayscale PNG (colour type 0, bit depth 8, no interlace) of a
// 24-bit gray screen: each sample is the pixel's first byte, which a
// finished screen repeats in all three. Rows top row first. The file holds
// no time stamp or text, so the same screen always gives the same bytes.
// Throws ExportError for an empty or non-24-bit image or when libpng fails.
std::vector<std::uint8_t> encodeScreenPng(const Image& screen);

} // namespace veltrix
