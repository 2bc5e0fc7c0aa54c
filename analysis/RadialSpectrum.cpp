#include "RadialSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace veltrix {

std::vector<RadialRing> radialPowerSpectrum(const PowerSpectrum& spectrum, double whiteShare)
{
    const int width = spectrum.width;
    const int height = spectrum.height;
    const double step = 1.0 / double(std::max(width, height));
    // Rings out to the corner frequency (0.5, 0.5); ring 0 holds zero
    // frequency alone, since no other frequency lies within half a step.
    const std::size_t ringCount = std::size_t(std::lround(std::sqrt(0.5) / step)) + 1;
    // Each wave once: of f and -f, the one with the lower index (both when
    // f is its own negative). Ring kNone marks the other.
    constexpr std::uint32_t kNone = ~std::uint32_t { 0 };
    std::vector<std::uint32_t> ringOf(spectrum.power.size(), kNone);
    std::vector<double> sum(ringCount, 0.0);
    std::vector<int> frequencies(ringCount, 0);
    for (int v = 0; v < height; ++v) {
        const double fy = signedFrequency(v, height);
        for (int u = 0; u < width; ++u) {
            const std::size_t p = std::size_t(v) * std::size_t(width) + std::size_t(u);
            const std::size_t mirror
                = std::size_t((height - v) % height) * std::size_t(width) + std::size_t((width - u) % width);
            if (mirror < p)
                continue;
            const std::size_t ring
                = std::size_t(std::lround(std::hypot(signedFrequency(u, width), fy) / step));
            ringOf[p] = std::uint32_t(ring);
            sum[ring] += spectrum.power[p];
            ++frequencies[ring];
        }
    }
    // Deviations in a second pass: the one-pass formula cancels badly when
    // the powers of a ring are nearly equal.
    std::vector<double> squaredDeviations(ringCount, 0.0);
    for (std::size_t p = 0; p < ringOf.size(); ++p) {
        const std::uint32_t ring = ringOf[p];
        if (ring == kNone)
            continue;
        const double deviation = spectrum.power[p] - sum[ring] / frequencies[ring];
        squaredDeviations[ring] += deviation * deviation;
    }

    const double noisePower = whiteShare * (1.0 - whiteShare);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<RadialRing> rings;
    for (std::size_t ring = 1; ring < ringCount; ++ring) {
        const int n = frequencies[ring];
        if (n == 0)
            continue;
        const double mean = sum[ring] / n;
        RadialRing result;
        result.frequency = double(ring) * step;
        result.frequencies = n;
        result.power = noisePower > 0.0 ? mean / noisePower : nan;
        result.anisotropyDb = nan;
        if (n > 1 && mean > 0.0) {
            // A ring of equal powers has no anisotropy at all: minus infinity.
            // The powers come from a single-precision transform, so powers
            // equal but for its rounding count as equal.
            const double variance = squaredDeviations[ring] / (n - 1);
            const double ratio = variance / (mean * mean);
            result.anisotropyDb = ratio < kEqualPowersRatio ? -HUGE_VAL : 10.0 * std::log10(ratio);
        }
        rings.push_back(result);
    }
    return rings;
}

double meanAnisotropyDb(const std::vector<RadialRing>& rings)
{
    double sum = 0.0;
    int count = 0;
    for (const RadialRing& ring : rings) {
        if (std::isnan(ring.anisotropyDb))
            continue;
        sum += std::pow(10.0, ring.anisotropyDb / 10.0);
        ++count;
    }
    return count > 0 ? 10.0 * std::log10(sum / count) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace veltrix
