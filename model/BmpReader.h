#pragma once

#include "BmpHeader.h"
#include "Image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace veltrix {

// Decodes a Windows bitmap file held in memory into a 24-bit image (top row
// first). Zero bytes decode to an empty 0 x 0 image. Any file it cannot read
// throws BitmapError whose message is the reason alone, for instance
// "not a Windows bitmap file".
Image decodeBmp(std::span<const std::uint8_t> bytes);

// Reads and checks the headers of a Windows bitmap file without touching its
// pixels or allocating the picture; throws BitmapError like decodeBmp (zero
// bytes, which decodeBmp takes as the empty picture, are refused here).
BmpHeader readBmpHeader(std::span<const std::uint8_t> bytes);

// Reads the file at path and decodes it into destination. On any failure
// destination is left exactly as it was and BitmapError is thrown with the
// message "Cannot open '<path>': <reason>".
void loadBmpFile(const std::string& path, Image& destination);

} // namespace veltrix
