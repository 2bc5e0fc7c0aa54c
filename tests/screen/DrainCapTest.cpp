// The drain turns only pixels whose density lies below 60000. An all-white
// 35 x 35 seed shows the cap: from m = 34 on, every density is 60000 or
// more, the drain turns nothing black, and every pixel stays white through
// the one fill iteration and all 1225 drain iterations; at m = 33 every
// density lies below the cap and the drain turns one pixel after another.

#include "ScreenGenerator.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace veltrix::testing;

namespace {

constexpr int kSide = 35;
constexpr int kPixels = kSide * kSide;

class DrainCap : public ::testing::TestWithParam<int> { };

TEST_P(DrainCap, AllWhiteSeed)
{
    const int m = GetParam();
    veltrix::WorkingState state = openedState(uniformPicture(kSide, kSide, 255), m);
    const float largest = veltrix::makeScreen(state);

    EXPECT_EQ(largest, float(kPixels + 1));
    std::vector<float> ranks;
    bool densitiesAtCap = true;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            ranks.push_back(state.RankBitmap->floatAt(x, y));
            densitiesAtCap = densitiesAtCap && state.DensityBitmap->floatAt(x, y) >= 60000.0f;
        }
    std::sort(ranks.begin(), ranks.end());
    if (m >= 34) {
        // Nothing drained: every rank 1226, the screen white everywhere, and
        // the densities of the unchanged pattern all at the cap or above.
        EXPECT_EQ(ranks.front(), float(kPixels + 1));
        EXPECT_TRUE(densitiesAtCap);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                ASSERT_EQ(firstByte(*state.ScreenBitmap, x, y), 255) << x << ", " << y;
    } else {
        // One pixel drained per iteration: the pixel turned in drain
        // iteration i was white at the start of i + 1 of them and in the
        // fill iteration, so the ranks are 2 .. 1226, each once.
        for (int i = 0; i < kPixels; ++i)
            ASSERT_EQ(ranks[std::size_t(i)], float(i + 2)) << "rank number " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(MatrixSizes, DrainCap, ::testing::Values(33, 34, 35));

} // namespace
