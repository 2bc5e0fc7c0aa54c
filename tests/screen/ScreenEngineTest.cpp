// The engine against the literal run, bit for bit, on a table of seeds.

#include "DensityField.h"
#include "DensityKernel.h"
#include "Errors.h"
#include "LiteralOracle.h"
#include "MidpointGuard.h"
#include "ScreenEngine.h"
#include "ScreenGenerator.h"
#include "ScreenRecorder.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using veltrix::DensityKernelOptions;
using veltrix::Image;
using veltrix::WorkingState;
using namespace veltrix::testing;

namespace {

struct Configuration {
    const char* name;
    DensityKernelOptions options;
};

// Every way the engine can sum: the default, each instruction set, the
// exact fallback on every term, and no tables or resumption at all.
std::vector<Configuration> configurations()
{
    DensityKernelOptions scalar;
    scalar.path = DensityKernelOptions::Path::Scalar;
    DensityKernelOptions avx2;
    avx2.path = DensityKernelOptions::Path::Avx2;
    DensityKernelOptions avx2AllExact = avx2;
    avx2AllExact.midpointMargin = std::uint64_t{1} << 28;
    DensityKernelOptions scalarAllExact = scalar;
    scalarAllExact.midpointMargin = std::uint64_t{1} << 28;
    DensityKernelOptions untabled = scalar;
    untabled.tableLimit = -1;
    untabled.checkpoints = false;
    return {{"default", {}},
            {"scalar", scalar},
            {"avx2", avx2},
            {"avx2, exact step on every term", avx2AllExact},
            {"scalar, exact step on every term", scalarAllExact},
            {"untabled, from the window top", untabled}};
}

WorkingState copyOf(const WorkingState& state)
{
    WorkingState copy;
    copy.createImages();
    *copy.SourceBitmap = *state.SourceBitmap;
    *copy.FrameBitmap = *state.FrameBitmap;
    *copy.ScreenBitmap = *state.ScreenBitmap;
    *copy.DensityBitmap = *state.DensityBitmap;
    *copy.RankBitmap = *state.RankBitmap;
    copy.MatrixSize = state.MatrixSize;
    copy.WhiteCount = state.WhiteCount;
    return copy;
}

// Reports the first differing pixel only, by its coordinates.
void expectSameImage(const Image& actual, const Image& expected, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(actual.pixelFormat(), expected.pixelFormat());
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    const int bytes = actual.bytesPerPixel();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (std::memcmp(actual.scanLine(y) + x * bytes, expected.scanLine(y) + x * bytes, bytes) != 0) {
                ADD_FAILURE() << "first difference at pixel " << x << "," << y;
                return;
            }
}

// Keeps the density plane as the literal run leaves it after its first
// iteration.
class FirstDensities : public ScreenRecorder {
public:
    explicit FirstDensities(const WorkingState& state) : state_(state) {}
    void patternChanged(const Image& pattern, const veltrix::IterationProgress& progress) override
    {
        if (!first)
            first = *state_.DensityBitmap;
        ScreenRecorder::patternChanged(pattern, progress);
    }
    std::optional<Image> first;

private:
    const WorkingState& state_;
};

struct Seed {
    const char* name;
    int width, height, m;
    double whiteShare, grayShare;
};

struct Outcome {
    float largest = 0.0f;
    std::string error;
};

template <typename Run>
Outcome runCatching(Run run)
{
    Outcome outcome;
    try {
        outcome.largest = run();
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

} // namespace

TEST(ScreenEngine, MatchesTheLiteralRunBitForBit)
{
    VELTRIX_SKIP_WITHOUT_LITERAL_ORACLE();
    const Seed seeds[] = {
        {"7x5 m0", 7, 5, 0, 0.4, 0.0},
        {"7x5 m2", 7, 5, 2, 0.4, 0.0},
        {"7x5 m4 gray", 7, 5, 4, 0.3, 0.3},
        {"7x5 m5", 7, 5, 5, 0.5, 0.0},
        {"3x6 m3", 3, 6, 3, 0.5, 0.0},
        {"13x9 m1 sparse", 13, 9, 1, 0.1, 0.0},
        {"13x9 m3 dense", 13, 9, 3, 0.9, 0.0},
        {"13x9 m6 gray", 13, 9, 6, 0.2, 0.5},
        {"13x9 m5 all white", 13, 9, 5, 1.0, 0.0},
        {"13x9 m2 all black", 13, 9, 2, 0.0, 0.0},
        {"9x9 m3 all gray", 9, 9, 3, 0.0, 1.0},
        {"31x17 m3", 31, 17, 3, 0.5, 0.0},
        {"31x17 m6 gray", 31, 17, 6, 0.4, 0.2},
        {"40x24 m2", 40, 24, 2, 0.3, 0.0},
        {"40x24 m4", 40, 24, 4, 0.6, 0.0},
    };
    unsigned seedNumber = 1;
    for (const Seed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const Image picture = randomPicture(seed.width, seed.height, seed.whiteShare, seed.grayShare, seedNumber++);
        const WorkingState opened = openedState(picture, seed.m);

        WorkingState literal = copyOf(opened);
        FirstDensities literalCalls(literal);
        const Outcome expected = runCatching([&] { return veltrix::makeScreenLiteral(literal, &literalCalls); });
        ASSERT_TRUE(literalCalls.first.has_value());

        for (const Configuration& configuration : configurations()) {
            SCOPED_TRACE(configuration.name);
            Image firstDensities(seed.width, seed.height, veltrix::PixelFormat::Bits32);
            veltrix::computeDensityFast(*opened.FrameBitmap, firstDensities, seed.m, configuration.options);
            expectSameImage(firstDensities, *literalCalls.first, "densities of the first iteration");

            WorkingState engine = copyOf(opened);
            ScreenRecorder engineCalls;
            const Outcome actual = runCatching(
                [&] { return veltrix::makeScreenWith(engine, &engineCalls, veltrix::EngineOptions{configuration.options}); });
            EXPECT_EQ(actual.error, expected.error);
            EXPECT_EQ(bitsOf(actual.largest), bitsOf(expected.largest));
            expectSameImage(*engine.RankBitmap, *literal.RankBitmap, "ranks");
            expectSameImage(*engine.ScreenBitmap, *literal.ScreenBitmap, "screen");
            expectSameImage(*engine.FrameBitmap, *literal.FrameBitmap, "frame");
            expectSameImage(*engine.DensityBitmap, *literal.DensityBitmap, "densities");
            EXPECT_TRUE(engineCalls.calls == literalCalls.calls) << "the observer saw another sequence";
        }
    }
}
