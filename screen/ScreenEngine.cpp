#include "ScreenEngine.h"

#include "FrameFill.h"
#include "ScreenRunSteps.h"

#include <algorithm>
#include <cstring>

namespace veltrix {

namespace {

constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kBlack = 0;
constexpr float kDrainCeiling = 60000.0f;
// A float that counts by adding 1 stops at 2^24: 2^24 + 1 rounds back to it.
constexpr std::int64_t kLargestCountedRank = std::int64_t{1} << 24;

// Pixel flags.
constexpr std::uint8_t kExact = 1;  // the kernel holds this pixel's density for the current pattern
constexpr std::uint8_t kCapped = 2; // drain: density 60000 or more, out of the running until its window changes

// Keys. Fill: A itself (more white around is better). Drain: kKeyBase - A
// (less is better); A stays below 2^62 (DensityBound), so drain keys are at
// least 1. A pixel out of the running keeps ~key, which is negative, so that
// one addition updates both kinds: ~k - d = ~(k + d).
constexpr std::int64_t kKeyBase = (std::int64_t{1} << 62) + 1;

int wrap(int value, int modulus)
{
    const int rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

// The key updates vectorise well where 64-bit compares do (AVX2).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELTRIX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VELTRIX_VECTOR_CLONES
#endif

DensityKernelOptions withoutCheckpoints(DensityKernelOptions options)
{
    options.checkpoints = false;
    return options;
}

} // namespace

ScreenEngine::ScreenEngine(WorkingState& state, GenerationObserver* observer, const EngineOptions& options)
    : state_(state)
    , observer_(observer)
    , width_(state.SourceBitmap->width())
    , height_(state.SourceBitmap->height())
    , m_(state.MatrixSize)
    , kernel_(width_, height_, m_, withoutCheckpoints(options.kernel))
    , bound_(std::int64_t{2 * m_ + 1} * (2 * m_ + 1))
    , index_(width_, height_)
    , flags_(std::size_t(width_) * std::size_t(height_), 0)
    , ranks_(flags_.size(), 0)
{
    const int side = 2 * m_ + 1;
    weights_.resize(std::size_t(side) * side);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int dx = c - m_ - 1;
            const int dy = r - m_ - 1;
            weights_[std::size_t(r) * side + c] = bound_.weightOf(dx * dx + dy * dy + 1);
        }
    reversedWhiteWeights_.resize(weights_.size());
    for (int r = 0; r < side; ++r)
        for (int j = 0; j < side; ++j)
            reversedWhiteWeights_[std::size_t(r) * side + j] = kWhite * weights_[std::size_t(r) * side + side - 1 - j];
}

float ScreenEngine::run()
{
    const std::int32_t pixelCount = width_ * height_;
    const std::int64_t fill = fillIterations(state_.WhiteCount, pixelCount);
    runPhase(Phase::Fill, fill);

    *state_.ScreenBitmap = *state_.SourceBitmap;
    state_.DensityBitmap->clear();
    const std::int64_t drain = drainIterations(state_.WhiteCount);
    runPhase(Phase::Drain, drain);
    if (drain > 0) {
        // The plane keeps the last iteration's densities, all of them.
        kernel_.computeAll();
        kernel_.storeInto(*state_.DensityBitmap);
    }

    storeRanks();
    const float largest = scaleRanksToGray(state_);
    if (observer_)
        observer_->screenFinished(*state_.ScreenBitmap);
    return largest;
}

void ScreenEngine::runPhase(Phase phase, std::int64_t iterations)
{
    if (iterations == 0)
        return; // the frame is rebuilt only by an iteration
    startPhase(phase);
    const std::uint8_t turnTo = phase == Phase::Fill ? kWhite : kBlack;
    bool changed = false;
    int changedX = 0;
    int changedY = 0;
    std::uint8_t changedFrom = 0;
    for (std::int64_t i = 0; i < iterations; ++i) {
        frameChange_.everywhere = i == 0;
        frameChange_.count = 0;
        if (changed)
            applyChange(phase, changedX, changedY, changedFrom, turnTo);
        if (observer_ && observer_->wantsFrames())
            observer_->frameUpdated(*state_.FrameBitmap, frameChange_);

        const std::int64_t winner = choose(phase);
        changed = winner >= 0;
        if (changed) {
            changedX = int(winner % width_);
            changedY = int(winner / width_);
            std::uint8_t* pixel = state_.ScreenBitmap->scanLine(changedY) + std::size_t(changedX) * 3;
            changedFrom = pixel[0];
            // Fill: white from the end of iteration i to the end of the phase.
            // Drain: a white pixel was white at the start of iterations 0 .. i.
            if (phase == Phase::Fill)
                ranks_[std::size_t(winner)] += std::uint32_t(iterations - 1 - i);
            else if (changedFrom == kWhite)
                ranks_[std::size_t(winner)] += std::uint32_t(i + 1);
            std::memset(pixel, turnTo, 3);
        }
        ++statistics_.iterations;
        if (observer_)
            observer_->patternChanged(*state_.ScreenBitmap, {phase, i, iterations, changed ? changedX : -1,
                                                             changed ? changedY : -1});
    }
    // Pixels white when the phase began and never changed were white at the
    // start of every iteration: in the fill phase every white pixel of the
    // seed, in the drain phase those still white at its end.
    const Image& whiteThroughout = phase == Phase::Fill ? *state_.SourceBitmap : *state_.ScreenBitmap;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* pixel = whiteThroughout.scanLine(y);
        for (int x = 0; x < width_; ++x, pixel += 3)
            if (pixel[0] == kWhite)
                ranks_[std::size_t(y) * width_ + x] += std::uint32_t(iterations);
    }
}

// The first iteration of a phase rebuilds the frame from the pattern, as
// every literal iteration does, and approximates every density afresh.
void ScreenEngine::startPhase(Phase phase)
{
    fillFrame(*state_.ScreenBitmap, *state_.FrameBitmap, m_);
    cappedPixels_ = 0;
    kernel_.loadFrame(*state_.FrameBitmap);
    std::int64_t* keys = index_.keys();
    computeApproximations(keys);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::size_t pixel = std::size_t(y) * width_ + x;
            const std::uint8_t value = kernel_.frameByte(x + m_, y + m_);
            const std::int64_t a = keys[pixel];
            flags_[pixel] = 0;
            if (phase == Phase::Fill) {
                keys[pixel] = value != kWhite ? a : ~a;
            } else {
                const bool capped = value != kBlack && bound_.certainlyAtLeast(a, kDrainCeiling);
                flags_[pixel] = capped ? kCapped : 0;
                cappedPixels_ += capped;
                keys[pixel] = value != kBlack && !capped ? kKeyBase - a : ~(kKeyBase - a);
            }
        }
    index_.rebuild();
}

// A = sum of v G(n) over every window, row by row of the window so that the
// innermost loop runs along a pattern row. Without gray bytes, v G(n) is
// 255 G(n) or 0: the loop adds masked weights and multiplies by 255 at the end.
void ScreenEngine::computeApproximations(std::int64_t* approximations)
{
    const int side = 2 * m_ + 1;
    const int frameWidth = width_ + 2 * m_;
    std::fill(approximations, approximations + std::size_t(width_) * std::size_t(height_), 0);
    const bool gray = kernel_.hasGrayBytes();
    std::vector<std::int64_t> masks(gray ? 0 : std::size_t(frameWidth));
    for (int y = 0; y < height_; ++y) {
        std::int64_t* row = approximations + std::size_t(y) * width_;
        for (int r = 0; r < side; ++r) {
            const std::uint8_t* frameRow = kernel_.frameRow(y + r);
            const std::int64_t* weights = weights_.data() + std::size_t(r) * side;
            if (gray) {
                for (int c = 0; c < side; ++c)
                    for (int x = 0; x < width_; ++x)
                        row[x] += weights[c] * frameRow[x + c];
                continue;
            }
            for (int fx = 0; fx < frameWidth; ++fx)
                masks[fx] = frameRow[fx] == kWhite ? -1 : 0;
            for (int c = 0; c < side; ++c) {
                const std::int64_t* mask = masks.data() + c;
                const std::int64_t weight = weights[c];
                for (int x = 0; x < width_; ++x)
                    row[x] += weight & mask[x];
            }
        }
        if (!gray)
            for (int x = 0; x < width_; ++x)
                row[x] *= kWhite;
    }
}

std::int64_t ScreenEngine::approximationOf(Phase phase, std::int64_t key) const
{
    const std::int64_t k = key >= 0 ? key : ~key;
    return phase == Phase::Fill ? k : kKeyBase - k;
}

// The winner among the candidates whose interval reaches the leader's: any
// other candidate's density is certainly worse than the leader's, and so
// than the winner's.
std::int64_t ScreenEngine::choose(Phase phase)
{
    const std::int64_t leader = index_.leader();
    if (leader < 0)
        return -1;
    std::int64_t* keys = index_.keys();
    const std::int64_t leaderA = approximationOf(phase, keys[leader]);
    std::int64_t threshold;
    if (phase == Phase::Fill) {
        threshold = bound_.fillThreshold(leaderA);
    } else {
        const std::int64_t largestA = bound_.drainThreshold(leaderA);
        threshold = largestA >= kKeyBase - 1 ? 1 : kKeyBase - largestA;
    }

    examined_.clear();
    index_.forEachAtLeast(threshold, [this](std::int64_t pixel) { examined_.push_back(pixel); });
    statistics_.candidatesExamined += std::int64_t(examined_.size());
    // The leader alone in reach wins without its exact density: every other
    // candidate is certainly worse. The drain's leader must also be certainly
    // below the ceiling.
    if (examined_.size() == 1
        && (phase == Phase::Fill || bound_.upper(leaderA) < double(kDrainCeiling)))
        return leader;

    toSum_.clear();
    droppedSegments_.clear();
    for (const std::int64_t pixel : examined_) {
        if (flags_[pixel] & kExact)
            continue;
        if (phase == Phase::Drain && bound_.certainlyAtLeast(approximationOf(phase, keys[pixel]), kDrainCeiling)) {
            cap(pixel);
            continue;
        }
        toSum_.push_back(pixel);
    }
    sumExactly(toSum_);

    std::int64_t winner = -1;
    float best = phase == Phase::Fill ? 0.0f : kDrainCeiling;
    for (const std::int64_t pixel : examined_) {
        if (flags_[pixel] & kCapped)
            continue;
        const float density = kernel_.density(int(pixel % width_), int(pixel / width_));
        if (phase == Phase::Fill ? density > best : density < best) {
            best = density;
            winner = pixel;
        } else if (phase == Phase::Drain && !(density < kDrainCeiling)) {
            cap(pixel);
        }
    }
    for (const int segment : droppedSegments_)
        index_.rescan(segment);
    return winner;
}

// Sums the densities of pixels in full; neighbours summed along with them
// are kept too.
void ScreenEngine::sumExactly(const std::vector<std::int64_t>& pixels)
{
    if (pixels.empty())
        return;
    spans_.clear();
    for (const std::int64_t pixel : pixels) {
        if (flags_[pixel] & kExact)
            continue; // in the group of an earlier one
        const int y = int(pixel / width_);
        const int start = kernel_.groupStartOf(int(pixel % width_));
        spans_.push_back({y, 0, start, 1});
        for (int x = start; x < start + kernel_.groupWidth(); ++x)
            flags_[std::size_t(y) * width_ + x] |= kExact;
    }
    kernel_.recompute(spans_.data(), int(spans_.size()));
    statistics_.exactSums += std::int64_t(spans_.size()) * kernel_.groupWidth();
}

void ScreenEngine::cap(std::int64_t pixel)
{
    setCandidate(pixel, false);
    flags_[pixel] |= kCapped;
    ++cappedPixels_;
}

void ScreenEngine::setCandidate(std::int64_t pixel, bool candidate)
{
    std::int64_t& key = index_.keys()[pixel];
    if ((key >= 0) == candidate)
        return;
    key = ~key;
    if (!candidate)
        droppedSegments_.push_back(index_.segmentOf(pixel));
}

// Pixel (px, py) holds the changed pixel (x, y) at window position (r, c)
// when px = x + m - c and py = y + m - r, modulo W and H: along a window row,
// px runs up from x - m as c runs down from 2m. A window wider than the
// pattern holds the pixel more than once; each place adds its own term.
void ScreenEngine::applyChange(Phase phase, int x, int y, std::uint8_t before, std::uint8_t after)
{
    updateFrames(x, y, after);

    const std::int64_t changedPixel = std::int64_t{y} * width_ + x;
    droppedSegments_.clear();
    setCandidate(changedPixel, false);

    // Fill adds white, drain removes it: either way keys in the running grow.
    const std::int64_t step = phase == Phase::Fill ? std::int64_t{after} - before : std::int64_t{before} - after;
    const int side = 2 * m_ + 1;
    std::int64_t* keys = index_.keys();
    // Deltas along a window row in the order of px: G(n) of window column
    // 2m - j at j, times the step (one table for the common step of 255).
    const std::int64_t* reversedWeights = reversedWhiteWeights_.data();
    if (step != kWhite) {
        deltas_.resize(weights_.size());
        for (std::size_t i = 0; i < deltas_.size(); ++i)
            deltas_[i] = step * reversedWeights[i] / kWhite;
        reversedWeights = deltas_.data();
    }
    int py = wrap(y + m_, height_);
    for (int r = 0; r < side; ++r, py = py == 0 ? height_ - 1 : py - 1) {
        const std::int64_t* deltas = reversedWeights + std::size_t(r) * side;
        std::int64_t* rowKeys = keys + std::size_t(py) * width_;
        std::uint8_t* rowFlags = flags_.data() + std::size_t(py) * width_;
        const int rowSegment = index_.segmentOf(std::int64_t{py} * width_);
        int px = wrap(x - m_, width_);
        for (int j = 0; j < side;) {
            // Up to the end of the row or of the segment, whichever is first.
            const int segment = px / CandidateIndex::kSegment;
            const int run = std::min({side - j, width_ - px, (segment + 1) * CandidateIndex::kSegment - px});
            index_.raise(rowSegment + segment, updateRun(rowKeys + px, rowFlags + px, deltas + j, run));
            j += run;
            px += run;
            if (px == width_)
                px = 0;
        }
    }
    for (const int segment : droppedSegments_)
        index_.rescan(segment);
}

// Adds each delta to a key in the running and subtracts it from one out of
// it (~k - d = ~(k + d)); a capped pixel whose window changed is back in the
// running. Every pixel here loses its exact density. Returns the largest
// key.
VELTRIX_VECTOR_CLONES
std::int64_t ScreenEngine::updateRun(std::int64_t* keys, std::uint8_t* flags, const std::int64_t* deltas, int count)
{
    if (cappedPixels_ > 0) {
        for (int i = 0; i < count; ++i)
            if (flags[i] & kCapped) {
                keys[i] = ~keys[i];
                --cappedPixels_;
            }
    }
    std::int64_t largest = -1;
    for (int i = 0; i < count; ++i) {
        flags[i] = 0;
        const std::int64_t key = keys[i] < 0 ? keys[i] - deltas[i] : keys[i] + deltas[i];
        keys[i] = key;
        largest = key > largest ? key : largest;
    }
    return largest;
}

// The changed pixel in the frame image and in the kernel's compact frame:
// frame row fy shows pattern row (fy - m) mod H, and with m <= H only the
// neighbouring periods fall inside the frame. Columns likewise.
void ScreenEngine::updateFrames(int x, int y, std::uint8_t value)
{
    for (int fy : {y + m_ - height_, y + m_, y + m_ + height_}) {
        if (fy < 0 || fy >= height_ + 2 * m_)
            continue;
        for (int fx : {x + m_ - width_, x + m_, x + m_ + width_}) {
            if (fx < 0 || fx >= width_ + 2 * m_)
                continue;
            kernel_.setFrameByte(fx, fy, value);
            std::memset(state_.FrameBitmap->scanLine(fy) + std::size_t(fx) * 3, value, 3);
            frameChange_.places[std::size_t(frameChange_.count++)] = {fx, fy};
        }
    }
}

void ScreenEngine::storeRanks()
{
    Image& ranks = *state_.RankBitmap;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const std::int64_t count = ranks_[std::size_t(y) * width_ + x];
            ranks.setFloatAt(x, y, float(std::min(count, kLargestCountedRank)));
        }
}

float makeScreenWith(WorkingState& state, GenerationObserver* observer, const EngineOptions& options,
                     EngineStatistics* statistics)
{
    prepareScreenRun(state);
    ScreenEngine engine(state, observer, options);
    const float largest = engine.run();
    if (statistics)
        *statistics = engine.statistics();
    return largest;
}

} // namespace veltrix
