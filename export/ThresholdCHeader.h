#pragma once

#include "order/TurnOnOrder.h"

#include <cstdint>
#include <vector>

namespace veltrix {

// A C header (C89 and C++ alike) with the screen's threshold arrays for
// firmware and shaders:
//
//   #define VELTRIX_SCREEN_WIDTH  W
//   #define VELTRIX_SCREEN_HEIGHT H
//   static const uint8_t  veltrix_thresholds_8[H][W]   1 + floor(255 i / N)
//   static const uint16_t veltrix_thresholds_16[H][W]  1 + floor(65535 i / N)
//
// Pixel (x, y) of a picture of gray g (0 .. 255, or 0 .. 65535) is white
// where g >= veltrix_thresholds_8[y % H][x % W] (or the 16-bit array), rows
// from the top. Guarded against double inclusion; includes <stdint.h>.
std::vector<std::uint8_t> encodeThresholdCHeader(const TurnOnOrder& order);

} // namespace veltrix
