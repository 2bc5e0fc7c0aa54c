#include "cli/ProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace veltrix::cli {

namespace {

// m:ss, or h:mm:ss from one hour on.
std::string clockText(double secondsSpent)
{
    const auto seconds = static_cast<std::int64_t>(std::max(0.0, secondsSpent));
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
            static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

ProgressLine::ProgressLine(std::ostream& out, std::int64_t totalIterations, Clock clock)
    : out_(out)
    , totalIterations_(totalIterations)
    , clock_(std::move(clock))
    , start_(clock_())
{
}

ProgressLine::~ProgressLine()
{
    erase();
}

namespace {

// The iterations of both phases done with this one: the drain phase comes
// last, so its iterations are the last ones of the run.
std::int64_t iterationsDone(const IterationProgress& progress, std::int64_t totalIterations)
{
    return progress.phase == Phase::Fill ? progress.iteration + 1
                                         : totalIterations - progress.iterations + progress.iteration + 1;
}

} // namespace

std::optional<std::chrono::steady_clock::duration> ProgressLine::estimateLeft(
    std::int64_t measured, std::chrono::steady_clock::duration spent, std::int64_t remaining)
{
    if (measured < kEstimateAfter || remaining < 0)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(spent) * (double(remaining) / double(measured)));
}

std::string ProgressLine::describe(const IterationProgress& progress,
    std::chrono::steady_clock::duration elapsed, std::optional<std::chrono::steady_clock::duration> left)
{
    std::string line = progress.phase == Phase::Fill ? "fill" : "drain";
    line += " phase: iteration " + std::to_string(progress.iteration + 1) + " of "
        + std::to_string(progress.iterations) + ", "
        + clockText(std::chrono::duration<double>(elapsed).count()) + " elapsed";
    if (left)
        line += ", about " + clockText(std::chrono::duration<double>(*left).count()) + " left";
    return line;
}

void ProgressLine::patternChanged(const Image&, const IterationProgress& progress)
{
    const auto now = clock_();
    const std::int64_t done = iterationsDone(progress, totalIterations_);
    if (firstDone_ < 0) {
        firstDone_ = done;
        firstTime_ = now;
    }
    if (drawn_ && now - lastDraw_ < kRedrawInterval)
        return;
    const std::string line = describe(
        progress, now - start_, estimateLeft(done - firstDone_, now - firstTime_, totalIterations_ - done));
    // Blanks cover what is left of a longer earlier line.
    const std::size_t blanks = drawnLength_ > line.size() ? drawnLength_ - line.size() : 0;
    out_ << '\r' << line << std::string(blanks, ' ') << std::flush;
    drawn_ = true;
    drawnLength_ = line.size();
    lastDraw_ = now;
}

void ProgressLine::screenFinished(const Image&)
{
    erase();
}

void ProgressLine::erase()
{
    if (drawnLength_ == 0)
        return;
    out_ << '\r' << std::string(drawnLength_, ' ') << '\r' << std::flush;
    drawnLength_ = 0;
}

} // namespace veltrix::cli
