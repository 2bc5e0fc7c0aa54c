#include "PgmWriter.h"

#include "CliErrors.h"

#include <cmath>
#include <string>

namespace veltrix::cli {

namespace {

constexpr float kLargestSample = 65535.0f;

} // namespace

std::vector<std::uint8_t> encodeRanksPgm(const Image& ranks)
{
    if (ranks.isEmpty() || ranks.pixelFormat() != PixelFormat::Bits32)
        throw ExportError("Cannot write the ranks as PGM: there is no rank plane");

    float largest = 0.0f;
    for (int y = 0; y < ranks.height(); ++y) {
        for (int x = 0; x < ranks.width(); ++x) {
            const float rank = ranks.floatAt(x, y);
            if (!(rank >= 0.0f) || std::trunc(rank) != rank)
                throw ExportError("Cannot write the ranks as PGM: the rank at (" + std::to_string(x) + ", "
                    + std::to_string(y) + ") is not a whole number of 0 or more");
            if (rank > largest)
                largest = rank;
        }
    }
    if (largest == 0.0f)
        throw ExportError("Cannot write the ranks as PGM: every rank is 0");
    if (largest > kLargestSample)
        throw ExportError("Cannot write the ranks as PGM: the largest rank, "
            + std::to_string(static_cast<std::int64_t>(largest))
            + ", exceeds 65535, the most a 16-bit sample can hold");

    const auto maxval = static_cast<std::uint32_t>(largest);
    const int bytesPerSample = maxval > 255 ? 2 : 1;
    const std::string header = "P5\n" + std::to_string(ranks.width()) + " " + std::to_string(ranks.height())
        + "\n" + std::to_string(maxval) + "\n";

    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.reserve(bytes.size() + std::size_t(ranks.width()) * std::size_t(ranks.height()) * bytesPerSample);
    for (int y = 0; y < ranks.height(); ++y) {
        for (int x = 0; x < ranks.width(); ++x) {
            const auto sample = static_cast<std::uint32_t>(ranks.floatAt(x, y));
            if (bytesPerSample == 2)
                bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
            bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        }
    }
    return bytes;
}

} // namespace veltrix::cli
