#pragma once

#include "screen/GenerationObserver.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace veltrix::cli {

// One line of progress on a terminal, redrawn in place at most a few times a
// second while a screen is made:
//
//   fill phase: iteration 312 of 1014, 0:04 elapsed, about 0:11 left
//
// The estimate assumes every remaining iteration of either phase costs what
// the iterations since the first one reported did on average; the time
// before that (reading, the frame, the first densities) says nothing of an
// iteration's cost. Until kEstimateAfter iterations have passed there is no
// estimate. The line is erased when the screen is finished, and also when the
// run ends early, so an error message starts on a clean line.
class ProgressLine : public GenerationObserver {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kRedrawInterval { 250 };
    static constexpr std::int64_t kEstimateAfter = 16;

    // totalIterations: the iterations of both phases together (W x H + 1).
    ProgressLine(
        std::ostream& out, std::int64_t totalIterations, Clock clock = std::chrono::steady_clock::now);
    ~ProgressLine() override;

    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void patternChanged(const Image& pattern, const IterationProgress& progress) override;
    void screenFinished(const Image& screen) override;

    // The text of the line for a finished iteration, without redrawing;
    // "about <left> left" only with an estimate.
    static std::string describe(const IterationProgress& progress,
        std::chrono::steady_clock::duration elapsed, std::optional<std::chrono::steady_clock::duration> left);

    // The time the remaining iterations take at the pace of those measured,
    // or nothing before kEstimateAfter of them.
    static std::optional<std::chrono::steady_clock::duration> estimateLeft(
        std::int64_t measured, std::chrono::steady_clock::duration spent, std::int64_t remaining);

private:
    void erase();

    std::ostream& out_;
    std::int64_t totalIterations_;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    bool drawn_ = false;
    // The first iteration reported: the estimate counts from it.
    std::int64_t firstDone_ = -1;
    std::chrono::steady_clock::time_point firstTime_;
    std::size_t drawnLength_ = 0;
};

} // namespace veltrix::cli
