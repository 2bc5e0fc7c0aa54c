#include "Errors.h"
#include "PictureStatistics.h"

#include <gtest/gtest.h>

#include <cmath>

using veltrix::Image;

namespace {

Image filled(int width, int height, int whitePixels, std::uint8_t otherByte = 0)
{
    Image image(width, height);
    int placed = 0;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* pixel = image.scanLine(y);
        for (int x = 0; x < width; ++x, pixel += 3) {
            const std::uint8_t value = placed++ < whitePixels ? 255 : otherByte;
            pixel[0] = pixel[1] = pixel[2] = value;
        }
    }
    return image;
}

} // namespace

TEST(PictureStatistics, OpenImageFigures)
{
    struct Case {
        const char* name;
        Image picture;
        double sum;
        int blackShare;
        int whiteCount;
    };
    const Case cases[] = {
        {"half white 32x32", filled(32, 32, 512), 130560.0, 50, 512},
        {"all 128", filled(32, 32, 0, 128), 131072.0, 49, 514},
        {"all white", filled(7, 5, 35), 35 * 255.0, 0, 35},
        {"all black", filled(7, 5, 0), 0.0, 100, 0},
        {"one of three white", filled(3, 1, 1), 255.0, 66, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const veltrix::PictureStatistics stats = veltrix::measurePicture(c.picture);
        EXPECT_EQ(stats.firstByteSum, c.sum);
        EXPECT_EQ(stats.blackShare, c.blackShare);
        EXPECT_EQ(stats.whiteCount, c.whiteCount);
    }
}

TEST(PictureStatistics, ExtendedStepsEqualTheExactQuotients)
{
    // The defined extended-precision steps equal floor(100 - 100 S / (255 N))
    // and S div 255 for every sum that can occur; sweep small pictures fully.
    for (std::int32_t pixels = 1; pixels <= 64; ++pixels) {
        for (std::int64_t sum = 0; sum <= 255 * pixels; ++sum) {
            const long double exactShare = 100.0L - 100.0L * sum / (255.0L * pixels);
            ASSERT_EQ(veltrix::blackSharePercent(double(sum), pixels),
                      static_cast<int>(std::floor(static_cast<double>(exactShare) + 1e-12)))
                << sum << " / " << pixels;
            ASSERT_EQ(veltrix::whiteCountOf(double(sum)), sum / 255) << sum;
        }
    }
}

TEST(PictureStatistics, EmptyPictureIsTheInvalidOperation)
{
    try {
        veltrix::measurePicture(Image());
        FAIL() << "no error";
    } catch (const veltrix::InvalidOperation& error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}
