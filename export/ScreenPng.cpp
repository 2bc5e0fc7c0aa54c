#include "export/ScreenPng.h"

#include "export/ExportErrors.h"
#include "export/GrayPng.h"

namespace veltrix {

std::vector<std::uint8_t> encodeScreenPng(const Image& screen)
{
    if (screen.isEmpty() || screen.pixelFormat() != PixelFormat::Bits24)
        throw ExportError("Cannot write the screen as PNG: there is no 24-bit screen");

    const int width = screen.width();
    const int height = screen.height();
    std::vector<std::uint8_t> gray(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pixel = screen.scanLine(y);
        for (int x = 0; x < width; ++x, pixel += 3)
            gray[std::size_t(y) * std::size_t(width) + std::size_t(x)] = pixel[0];
    }
    return encodeGrayPng(width, height, 8, gray);
}

} // namespace veltrix
