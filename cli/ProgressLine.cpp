#include "ProgressLine.h"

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

std::string ProgressLine::describe(const IterationProgress& progress, std::int64_t totalIterations,
    std::chrono::steady_clock::duration elapsed)
{
    // The drain phase comes last, so its iterations are the last ones of the run.
    const std::int64_t done = progress.phase == Phase::Fill
        ? progress.iteration + 1
        : totalIterations - progress.iterations + progress.iteration + 1;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    std::string line = progress.phase == Phase::Fill ? "fill" : "drain";
    line += " phase: iteration " + std::to_string(progress.iteration + 1) + " of "
        + std::to_string(progress.iterations) + ", " + clockText(seconds) + " elapsed";
    if (done > 0 && done <= totalIterations)
        line += ", about " + clockText(seconds * double(totalIterations - done) / double(done)) + " left";
    return line;
}

void ProgressLine::patternChanged(const Image&, const IterationProgress& progress)
{
    const auto now = clock_();
    if (drawn_ && now - lastDraw_ < kRedrawInterval)
        return;
    const std::string line = describe(progress, totalIterations_, now - start_);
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
