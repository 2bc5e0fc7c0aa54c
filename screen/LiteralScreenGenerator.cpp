// makeScreenLiteral: Make Screen done exactly as defined, step by step. Every
// iteration adds 1 to the rank of every white pixel, rebuilds the whole frame,
// recomputes every density literally and scans every pixel for the choice.
// Far too slow for real pictures; it is the reference the engine is tested
// and measured against.
#include "DensityField.h"
#include "FrameFill.h"
#include "ScreenGenerator.h"
#include "ScreenRunSteps.h"

#include <cstring>

namespace veltrix {

namespace {

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;
constexpr float kDrainCeiling = 60000.0f;

struct Choice {
    int x = -1;
    int y = -1;
    bool found() const { return x >= 0; }
};

void accumulateRanks(WorkingState& state)
{
    Image& ranks = *state.RankBitmap;
    const Image& screen = *state.ScreenBitmap;
    for (int y = 0; y < ranks.height(); ++y) {
        const std::uint8_t* pixel = screen.scanLine(y);
        for (int x = 0; x < state.DensityBitmap->width(); ++x, pixel += 3)
            if (pixel[0] == kWhite)
                ranks.setFloatAt(x, y, ranks.floatAt(x, y) + 1.0f);
    }
}

void rebuildAndMeasure(WorkingState& state, GenerationObserver* observer)
{
    fillFrame(*state.ScreenBitmap, *state.FrameBitmap, state.MatrixSize);
    if (observer && observer->wantsFrames())
        observer->frameUpdated(*state.FrameBitmap, FrameChange{});
    computeDensityLiteral(*state.FrameBitmap, *state.DensityBitmap, state.MatrixSize);
}

// The densest pixel whose first byte is not 255; strictly greater, so the
// first in row-major order wins a tie and a density of 0 never qualifies.
Choice densestNonWhite(const WorkingState& state)
{
    const Image& density = *state.DensityBitmap;
    float best = 0.0f;
    Choice choice;
    for (int y = 0; y < density.height(); ++y) {
        const std::uint8_t* pixel = state.ScreenBitmap->scanLine(y);
        for (int x = 0; x < density.width(); ++x, pixel += 3)
            if (density.floatAt(x, y) > best && pixel[0] != kWhite) {
                best = density.floatAt(x, y);
                choice = {x, y};
            }
    }
    return choice;
}

// The sparsest pixel whose first byte is not 0, below the drain ceiling.
Choice sparsestNonBlack(const WorkingState& state)
{
    const Image& density = *state.DensityBitmap;
    float best = kDrainCeiling;
    Choice choice;
    for (int y = 0; y < density.height(); ++y) {
        const std::uint8_t* pixel = state.ScreenBitmap->scanLine(y);
        for (int x = 0; x < density.width(); ++x, pixel += 3)
            if (density.floatAt(x, y) < best && pixel[0] != kBlack) {
                best = density.floatAt(x, y);
                choice = {x, y};
            }
    }
    return choice;
}

void setPixel(Image& screen, const Choice& choice, std::uint8_t value)
{
    if (choice.found())
        std::memset(screen.scanLine(choice.y) + std::size_t(choice.x) * 3, value, 3);
}

void reportPattern(WorkingState& state, GenerationObserver* observer, IterationProgress progress, const Choice& choice)
{
    progress.changedX = choice.x;
    progress.changedY = choice.y;
    if (observer)
        observer->patternChanged(*state.ScreenBitmap, progress);
}

} // namespace

float makeScreenLiteral(WorkingState& state, GenerationObserver* observer)
{
    prepareScreenRun(state);
    const Image& source = *state.SourceBitmap;
    const std::int32_t whiteCount = state.WhiteCount;
    const std::int32_t pixelCount = source.width() * source.height();

    IterationProgress progress{Phase::Fill, 0, fillIterations(whiteCount, pixelCount)};
    for (std::int32_t k = whiteCount; k <= pixelCount; ++k, ++progress.iteration) {
        accumulateRanks(state);
        rebuildAndMeasure(state, observer);
        const Choice choice = densestNonWhite(state);
        setPixel(*state.ScreenBitmap, choice, kWhite);
        reportPattern(state, observer, progress, choice);
    }

    *state.ScreenBitmap = source;
    state.DensityBitmap->clear();
    progress = {Phase::Drain, 0, drainIterations(whiteCount)};
    for (std::int32_t j = whiteCount - 1; j >= 0; --j, ++progress.iteration) {
        accumulateRanks(state);
        rebuildAndMeasure(state, observer);
        const Choice choice = sparsestNonBlack(state);
        setPixel(*state.ScreenBitmap, choice, kBlack);
        reportPattern(state, observer, progress, choice);
    }

    const float largest = scaleRanksToGray(state);
    if (observer)
        observer->screenFinished(*state.ScreenBitmap);
    return largest;
}

} // namespace veltrix
