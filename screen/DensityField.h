#pragma once

#include "Image.h"

namespace veltrix {

// The white density field, computed literally: every term of every window,
// in the defined order and precision. This is the reference that every
// faster path is checked against. frame is (W + 2m) x (H + 2m) at 24 bits
// per pixel; density is W x H at 32 bits per pixel.
void computeDensityLiteral(const Image& frame, Image& density, int m);

} // namespace veltrix
