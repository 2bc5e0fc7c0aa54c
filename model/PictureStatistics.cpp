#include "PictureStatistics.h"

#include "Errors.h"

#include <cmath>

namespace veltrix {

namespace {

// 1/255 rounded to a 64-bit significand, as the statistics define it.
const long double kReciprocal255 = 1.0L / 255.0L;

} // namespace

double firstByteSum(const Image& picture)
{
    double sum = 0.0;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* pixel = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x, pixel += 3)
            sum += *pixel;
    }
    return sum;
}

int blackSharePercent(double sum, std::int32_t pixelCount)
{
    if (pixelCount == 0)
        throw InvalidOperation(); // 0 / 0: the sum of an empty picture is 0
    long double share = 100.0L * static_cast<long double>(sum);
    share = share / static_cast<long double>(pixelCount);
    share = share * kReciprocal255;
    const double stored = static_cast<double>(share);
    return static_cast<int>(std::trunc(100.0L - static_cast<long double>(stored)));
}

std::int32_t whiteCountOf(double sum)
{
    return static_cast<std::int32_t>(std::trunc(static_cast<long double>(sum) * kReciprocal255));
}

PictureStatistics measurePicture(const Image& picture)
{
    PictureStatistics stats;
    stats.width = picture.width();
    stats.height = picture.height();
    stats.firstByteSum = firstByteSum(picture);
    stats.blackShare = blackSharePercent(stats.firstByteSum, picture.width() * picture.height());
    stats.whiteCount = whiteCountOf(stats.firstByteSum);
    return stats;
}

} // namespace veltrix
