#include "Orders.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace veltrix::testing {

TurnOnOrder orderFromKey(int width, int height, const std::function<std::uint64_t(int, int)>& key)
{
    std::vector<std::uint64_t> keys;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            keys.push_back(key(x, y));
    return turnOnOrderFromKeys(width, height, keys);
}

TurnOnOrder whiteNoiseOrder(int width, int height, std::uint32_t seed)
{
    std::vector<std::uint64_t> keys(std::size_t(width) * std::size_t(height));
    std::iota(keys.begin(), keys.end(), 0u);
    std::mt19937 random(seed);
    // Fisher-Yates with the engine's raw output, the same on every library.
    for (std::size_t i = keys.size() - 1; i > 0; --i)
        std::swap(keys[i], keys[random() % (i + 1)]);
    return turnOnOrderFromKeys(width, height, keys);
}

TurnOnOrder stripesOrder(int width, int height, int period, bool transposed)
{
    const int across = transposed ? height : width; // the direction the stripes repeat in
    return orderFromKey(width, height, [=](int x, int y) {
        const int a = transposed ? y : x;
        const int along = transposed ? x : y;
        // Phase by phase; within a phase row by row along the stripes, each
        // row in every stripe at once.
        const std::uint64_t phase = std::uint64_t(period - a % period);
        const std::uint64_t row = std::uint64_t((transposed ? width : height) - along);
        const std::uint64_t stripe = std::uint64_t(across / period - a / period);
        return (phase << 42) | (row << 21) | stripe;
    });
}

TurnOnOrder growingDotOrder(int width, int height)
{
    const std::int64_t reach = std::int64_t { width } * width + std::int64_t { height } * height;
    return orderFromKey(width, height, [&](int x, int y) {
        const std::int64_t dx = x - width / 2;
        const std::int64_t dy = y - height / 2;
        return std::uint64_t(reach - dx * dx - dy * dy);
    });
}

Pattern patternFrom(int width, int height, const std::function<bool(int, int)>& white)
{
    Pattern pattern { width, height, {} };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pattern.white.push_back(white(x, y) ? 1 : 0);
    return pattern;
}

} // namespace veltrix::testing
