#include "Errors.h"
#include "ScreenGenerator.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using veltrix::Image;
using namespace veltrix::testing;

namespace {

using Generator = float (*)(veltrix::WorkingState&, veltrix::GenerationObserver*);

struct GeneratorCase {
    const char* name;
    Generator generate;
};

class ScreenRanks : public ::testing::TestWithParam<GeneratorCase> {};

// A black-and-white seed with w white pixels out of N gets the ranks 1 to
// N - w and N - w + 2 to N + 1, each exactly once.
void expectEveryRankOnce(const veltrix::WorkingState& state, int whitePixels)
{
    const Image& ranks = *state.RankBitmap;
    const int pixels = ranks.width() * ranks.height();
    std::vector<int> uses(pixels + 2, 0);
    for (int y = 0; y < ranks.height(); ++y)
        for (int x = 0; x < ranks.width(); ++x) {
            const float rank = ranks.floatAt(x, y);
            ASSERT_GE(rank, 0.0f);
            ASSERT_LE(rank, float(pixels + 1));
            ++uses[int(rank)];
        }
    for (int rank = 1; rank <= pixels + 1; ++rank) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        EXPECT_EQ(uses[rank], rank == pixels - whitePixels + 1 ? 0 : 1);
    }
}

} // namespace

TEST_P(ScreenRanks, SmallSeedGetsEveryRankOnce)
{
    const Image seed = randomPicture(8, 8, 0.3, 0.0, 7);
    veltrix::WorkingState state = openedState(seed, 2);
    const int white = state.WhiteCount;
    const float largest = GetParam().generate(state, nullptr);
    EXPECT_EQ(largest, 65.0f);
    expectEveryRankOnce(state, white);
}

INSTANTIATE_TEST_SUITE_P(Generators, ScreenRanks,
                         ::testing::Values(GeneratorCase{"literal", veltrix::makeScreenLiteral},
                                           GeneratorCase{"engine", veltrix::makeScreen}),
                         [](const auto& info) { return std::string(info.param.name); });
