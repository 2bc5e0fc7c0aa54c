#pragma once

#include "Image.h"
#include "WorkingState.h"

namespace veltrix {

// Fills frame, a 24-bit image of (W + 2m) x (H + 2m) pixels, with the
// wrap-around copy of source (W x H): frame(y, x) = source((y - m) mod H,
// (x - m) mod W). Needs 0 <= m <= W and m <= H and a frame of that size;
// otherwise throws without reading or writing outside either image (see the
// implementation for which error each case gets).
void fillFrame(const Image& source, Image& frame, int m);

// Sizes the frame to (W + 2m) x (H + 2m) and the two planes to W x H for
// m = state.MatrixSize, clears the frame and fills it from SourceBitmap.
// Throws MatrixSizeError for a negative m or an m greater than W, and
// RowOutOfRange for an m greater than H (after the centre copy).
void prepareFrameAndPlanes(WorkingState& state);

} // namespace veltrix
