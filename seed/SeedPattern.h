#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrix {

// A black-and-white seed: one byte per pixel, 0 black and 255 white,
// row-major, top row first.
struct SeedPattern {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::int64_t pixelCount() const { return std::int64_t { width } * height; }
    bool isWhite(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0;
    }
    std::int64_t whiteCount() const;
};

// A seed request the seed makers refuse: a size, share, angle, period or
// shape out of range, or a tile that admits no lattice near the request.
// The message is one sentence, ready to show.
class SeedError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Largest seed: 2^24 pixels (4096 x 4096), so that a lattice seed's ranks
// stay within half a gigabyte and every coordinate product fits in
// 64 bits. Sides are at least 1.
constexpr std::int64_t kMaxSeedPixels = std::int64_t { 1 } << 24;

// Throws SeedError "The seed size W x H ..." unless 1 <= W, H and
// W x H <= kMaxSeedPixels.
void checkSeedSize(std::int64_t width, std::int64_t height);

// round(share x pixels), halves away from zero, for a share in (0, 1);
// throws SeedError for a share outside it (or not a number).
std::int64_t whiteCountForShare(double share, std::int64_t pixels);

} // namespace veltrix
