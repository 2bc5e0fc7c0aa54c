// The ranks as TIFF, read back through libtiff.

#include "RanksTiff.h"
#include "ExportErrors.h"
#include "ExportTestFiles.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <limits>
#include <memory>

using namespace veltrix;

namespace {

Image plane(int width, int height, const std::vector<float>& ranks)
{
    Image image(width, height, PixelFormat::Bits32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setFloatAt(x, y, ranks[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
    return image;
}

} // namespace

TEST(RanksTiff, LibtiffReadsEveryRankBack)
{
    // Ranks past 16 bits, up to 2^24, the largest a rank can be.
    const Image ranks = plane(3, 2, { 0, 65535, 65536, 65537, 1, 16777216 });
    TempFolder folder;
    writeBytes(folder / "ranks.tif", encodeRanksTiff(ranks));

    TIFFSetWarningHandler(nullptr);
    const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
        TIFFOpen((folder / "ranks.tif").c_str(), "r"), TIFFClose);
    ASSERT_TRUE(tiff);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits = 0;
    std::uint16_t samples = 0;
    std::uint16_t format = 0;
    std::uint16_t photometric = 0;
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_SAMPLEFORMAT, &format));
    ASSERT_TRUE(TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(samples, 1);
    EXPECT_EQ(format, SAMPLEFORMAT_UINT);
    EXPECT_EQ(photometric, PHOTOMETRIC_MINISBLACK);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint32_t row[3] = {};
        ASSERT_EQ(TIFFReadScanline(tiff.get(), row, y, 0), 1);
        for (std::uint32_t x = 0; x < width; ++x)
            EXPECT_EQ(row[x], ranks.floatAt(int(x), int(y))) << x << ", " << y;
    }
}

TEST(RanksTiff, RefusesWhatIsNoRank)
{
    EXPECT_THROW(encodeRanksTiff(Image()), ExportError);
    EXPECT_THROW(encodeRanksTiff(plane(1, 1, { -1 })), ExportError);
    EXPECT_THROW(encodeRanksTiff(plane(1, 1, { 2.5f })), ExportError);
    EXPECT_THROW(encodeRanksTiff(plane(1, 1, { std::numeric_limits<float>::quiet_NaN() })), ExportError);
}
