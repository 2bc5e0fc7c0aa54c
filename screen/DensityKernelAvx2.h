#pragma once

#include "DensityTerms.h"

#include <cstdint>

namespace veltrix {

// What the AVX2 density sum needs of a DensityKernel, as plain pointers.
struct DensitySumView {
    const std::uint8_t* frame;  // first bytes, frameWidth per row
    const std::uint64_t* whiteMasks; // all ones where frame holds 255, else 0
    int frameWidth;
    int width;                  // pattern width, at least 4
    int height;
    const DensityTerms* terms;  // tabled
    float* densities;           // width x height
    float* checkpoints;         // rows 1 .. 2m, width x height each; null when not kept
    std::uint64_t margin;
    bool grayBytes;             // the frame holds bytes other than 0 and 255
};

// Whether this processor runs AVX2 code.
bool cpuHasAvx2();

// Sums the densities of the pixels starting at each of groupStarts[0 ..
// groups - 1] (4 pixels each, start <= width - 4) in row y from window row
// firstRow on.
void sumGroupsAvx2(const DensitySumView& view, int y, int firstRow, const int* groupStarts, int groups);

} // namespace veltrix
