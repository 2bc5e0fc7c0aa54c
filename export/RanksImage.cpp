#include "export/RanksImage.h"

#include "export/ExportErrors.h"
#include "export/GrayPng.h"

#include <cmath>
#include <string>

namespace veltrix {

namespace {

// Every rank as a whole number, checked; returns the largest.
std::uint32_t checkedLargestRank(const Image& ranks, const std::string& format)
{
    const std::string refusal = "Cannot write the ranks as " + format + ": ";
    if (ranks.isEmpty() || ranks.pixelFormat() != PixelFormat::Bits32)
        throw ExportError(refusal + "there is no rank plane");
    float largest = 0.0f;
    for (int y = 0; y < ranks.height(); ++y) {
        for (int x = 0; x < ranks.width(); ++x) {
            const float rank = ranks.floatAt(x, y);
            if (!(rank >= 0.0f) || std::trunc(rank) != rank)
                throw ExportError(refusal + "the rank at (" + std::to_string(x) + ", " + std::to_string(y)
                    + ") is not a whole number of 0 or more");
            if (rank > largest)
                largest = rank;
        }
    }
    if (largest == 0.0f)
        throw ExportError(refusal + "every rank is 0");
    if (largest > float(kLargestRanksSample))
        throw SampleRangeError(refusal + "the largest rank, "
            + std::to_string(static_cast<std::int64_t>(largest))
            + ", exceeds 65535, the most a 16-bit sample can hold");
    return static_cast<std::uint32_t>(largest);
}

// The samples, one or two bytes each, most significant first.
void appendSamples(const Image& ranks, int bytesPerSample, std::vector<std::uint8_t>& bytes)
{
    bytes.reserve(bytes.size() + std::size_t(ranks.width()) * std::size_t(ranks.height()) * bytesPerSample);
    for (int y = 0; y < ranks.height(); ++y) {
        for (int x = 0; x < ranks.width(); ++x) {
            const auto sample = static_cast<std::uint32_t>(ranks.floatAt(x, y));
            if (bytesPerSample == 2)
                bytes.push_back(static_cast<std::uint8_t>(sample >> 8));
            bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        }
    }
}

} // namespace

std::vector<std::uint8_t> encodeRanksPgm(const Image& ranks)
{
    const std::uint32_t maxval = checkedLargestRank(ranks, "PGM");
    const std::string header = "P5\n" + std::to_string(ranks.width()) + " " + std::to_string(ranks.height())
        + "\n" + std::to_string(maxval) + "\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    appendSamples(ranks, maxval > 255 ? 2 : 1, bytes);
    return bytes;
}

std::vector<std::uint8_t> encodeRanksPng(const Image& ranks)
{
    checkedLargestRank(ranks, "PNG");
    std::vector<std::uint8_t> rows;
    appendSamples(ranks, 2, rows);
    return encodeGrayPng(ranks.width(), ranks.height(), 16, rows);
}

} // namespace veltrix
