#pragma once

#include "BmpHeader.h"
#include "Image.h"

#include <cstdint>
#include <span>

namespace veltrix {

// Decodes the RLE8 or RLE4 stream of a checked bitmap file into image, which
// has the header's size and 24 bits per pixel. Pixels the stream skips get
// colour-table entry 0. Throws BitmapError for a stream that runs outside the
// picture, ends before its end-of-bitmap code, or uses an index beyond the table.
void decodeBmpRle(std::span<const std::uint8_t> bytes, const BmpHeader& header, Image& image);

} // namespace veltrix
