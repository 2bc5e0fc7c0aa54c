#include "ExportTestFiles.h"

veltrix::Image grayImage(int width, int height, const std::vector<std::uint8_t>& levels)
{
    veltrix::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.scanLine(y)[3 * x + c] = levels[std::size_t(y) * width + x];
    return image;
}
