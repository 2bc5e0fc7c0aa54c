#pragma once

#include "Image.h"

#include <cstdint>

namespace veltrix {

enum class Phase { Fill, Drain };

struct IterationProgress {
    Phase phase = Phase::Fill;
    std::int64_t iteration = 0;  // 0-based within the phase
    std::int64_t iterations = 0; // number of iterations of this phase
};

// Told about every iteration of a Make Screen run, so a window can repaint
// its views and a terminal can show progress.
class GenerationObserver {
public:
    virtual ~GenerationObserver() = default;

    // Whether frameRebuilt should be called (keeping the frame image up to
    // date costs time that a headless run does not need to spend).
    virtual bool wantsFrames() const { return false; }
    // The frame has been rebuilt from the pattern at the start of an iteration.
    virtual void frameRebuilt(const Image& /*frame*/) {}
    // The iteration has changed its pixel (or none); pattern is ScreenBitmap.
    virtual void patternChanged(const Image& /*pattern*/, const IterationProgress& /*progress*/) {}
    // The gray screen has been written into ScreenBitmap.
    virtual void screenFinished(const Image& /*screen*/) {}
};

} // namespace veltrix
