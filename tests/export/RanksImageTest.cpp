#include "export/RanksImage.h"
#include "export/ExportErrors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using veltrix::Image;

namespace {

Image plane(int width, int height, const std::vector<float>& ranks)
{
    Image image(width, height, veltrix::PixelFormat::Bits32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setFloatAt(x, y, ranks[std::size_t(y) * width + x]);
    return image;
}

std::vector<std::uint8_t> bytes(const std::string& header, std::initializer_list<int> samples)
{
    std::vector<std::uint8_t> result(header.begin(), header.end());
    for (int sample : samples)
        result.push_back(std::uint8_t(sample));
    return result;
}

TEST(RanksPgm, ExactBytes)
{
    struct Case {
        const char* name;
        Image ranks;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        { "8-bit", plane(3, 2, { 1, 2, 3, 6, 5, 4 }), bytes("P5\n3 2\n6\n", { 1, 2, 3, 6, 5, 4 }) },
        { "8-bit up to 255", plane(2, 1, { 255, 0 }), bytes("P5\n2 1\n255\n", { 255, 0 }) },
        { "16-bit from 256, big-endian", plane(2, 1, { 256, 1 }), bytes("P5\n2 1\n256\n", { 1, 0, 0, 1 }) },
        { "16-bit up to 65535", plane(1, 2, { 65535, 300 }), bytes("P5\n1 2\n65535\n", { 255, 255, 1, 44 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(veltrix::encodeRanksPgm(c.ranks), c.expected);
    }
}

TEST(RanksPgm, RefusesWhatAPgmCannotHold)
{
    struct Case {
        const char* name;
        Image ranks;
        std::string message;
    };
    const Case cases[] = {
        { "rank beyond 16 bits", plane(2, 1, { 65536, 1 }),
            "Cannot write the ranks as PGM: the largest rank, 65536, exceeds 65535, the most a 16-bit sample "
            "can "
            "hold" },
        { "every rank 0", plane(2, 1, { 0, 0 }), "Cannot write the ranks as PGM: every rank is 0" },
        { "fraction", plane(2, 1, { 1.5f, 1 }),
            "Cannot write the ranks as PGM: the rank at (0, 0) is not a whole number of 0 or more" },
        { "negative", plane(2, 1, { 1, -1 }),
            "Cannot write the ranks as PGM: the rank at (1, 0) is not a whole number of 0 or more" },
        { "not a number", plane(1, 1, { std::numeric_limits<float>::quiet_NaN() }),
            "Cannot write the ranks as PGM: the rank at (0, 0) is not a whole number of 0 or more" },
        { "empty plane", Image(0, 0, veltrix::PixelFormat::Bits32),
            "Cannot write the ranks as PGM: there is no rank plane" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            veltrix::encodeRanksPgm(c.ranks);
            ADD_FAILURE() << "no error";
        } catch (const veltrix::ExportError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

} // namespace
