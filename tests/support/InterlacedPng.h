#pragma once

#include <cstdint>
#include <vector>

// A uniform PNG written Adam7-interlaced through libpng's full writer: gray
// (channels 1) or colour (3), 8 or 16 bits, every sample `sample`. Large
// ones stay small on disk.
std::vector<std::uint8_t> uniformInterlacedPng(
    int width, int height, int channels, int bitDepth, std::uint16_t sample);
