#include "DensityKernel.h"

#include "DensityKernelAvx2.h"
#include "Errors.h"
#include "MidpointGuard.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace veltrix {

namespace {

// Running sums at window-row starts cost 2m floats per pixel; past this many
// (256 MiB) sums always start at the top of the window instead.
constexpr std::int64_t kCheckpointBudget = std::int64_t{1} << 26;

bool isGray(std::uint8_t value)
{
    return value != 0 && value != 255;
}

} // namespace

DensityKernelOptions::DensityKernelOptions() : midpointMargin(kMidpointMargin) {}

DensityKernel::DensityKernel(int width, int height, int m, const DensityKernelOptions& options)
    : width_(width)
    , height_(height)
    , m_(m)
    , frameWidth_(width + 2 * m)
    , terms_(m, options.tableLimit)
    , margin_(options.midpointMargin)
{
    if (m < 0)
        throw MatrixSizeError("The density kernel needs a matrix size of 0 or more, not " + std::to_string(m));
    const bool avx2Possible = terms_.tabled() && width >= 4 && cpuHasAvx2();
    avx2_ = options.path == DensityKernelOptions::Path::Avx2 ? avx2Possible
          : options.path == DensityKernelOptions::Path::Best ? avx2Possible
                                                             : false;
    const std::int64_t checkpointCount = std::int64_t{width} * height * 2 * m;
    keepCheckpoints_ = options.checkpoints && checkpointCount <= kCheckpointBudget;
    frame_.assign(std::size_t(frameWidth_) * std::size_t(height + 2 * m), 0);
    if (avx2_)
        whiteMasks_.assign(frame_.size(), 0);
    densities_.assign(std::size_t(width) * std::size_t(height), 0.0f);
    if (keepCheckpoints_)
        checkpoints_.assign(std::size_t(checkpointCount), 0.0f);
}

void DensityKernel::loadFrame(const Image& frame)
{
    if (frame.pixelFormat() != PixelFormat::Bits24 || frame.width() != frameWidth_
        || frame.height() != height_ + 2 * m_)
        throw MatrixSizeError("The density of a " + std::to_string(width_) + " x " + std::to_string(height_)
                              + " pattern with matrix size " + std::to_string(m_) + " needs a 24-bit frame of "
                              + std::to_string(frameWidth_) + " x " + std::to_string(height_ + 2 * m_)
                              + " pixels");
    grayBytes_ = 0;
    for (int fy = 0; fy < frame.height(); ++fy) {
        const std::uint8_t* pixel = frame.scanLine(fy);
        for (int fx = 0; fx < frameWidth_; ++fx, pixel += 3) {
            const std::size_t at = std::size_t(fy) * frameWidth_ + fx;
            frame_[at] = pixel[0];
            grayBytes_ += isGray(pixel[0]);
            if (avx2_)
                whiteMasks_[at] = pixel[0] == 255 ? ~std::uint64_t{0} : 0;
        }
    }
}

void DensityKernel::setFrameByte(int fx, int fy, std::uint8_t value)
{
    const std::size_t at = std::size_t(fy) * frameWidth_ + fx;
    grayBytes_ += isGray(value) - isGray(frame_[at]);
    frame_[at] = value;
    if (avx2_)
        whiteMasks_[at] = value == 255 ? ~std::uint64_t{0} : 0;
}

void DensityKernel::computeAll()
{
    for (int y = 0; y < height_; ++y)
        recompute(y, 0, 0, width_);
}

void DensityKernel::recompute(int y, int firstRow, int x0, int count)
{
    if (!keepCheckpoints_)
        firstRow = 0;
    const int beforeWrap = std::min(count, width_ - x0);
    if (avx2_) {
        recomputeAvx2(y, firstRow, x0, beforeWrap, count - beforeWrap);
        return;
    }
    for (int x = x0; x < x0 + beforeWrap; ++x)
        densities_[std::size_t(y) * width_ + x] = sumScalar(x, y, firstRow);
    for (int x = 0; x < count - beforeWrap; ++x)
        densities_[std::size_t(y) * width_ + x] = sumScalar(x, y, firstRow);
}

// Zero bytes are skipped: adding +0 to a sum of +0 or more changes nothing.
float DensityKernel::sumScalar(int x, int y, int firstRow)
{
    const int side = 2 * m_ + 1;
    float sum = firstRow == 0 ? 0.0f : checkpointRow(firstRow, y)[x];
    for (int r = firstRow; r < side; ++r) {
        if (r > firstRow && keepCheckpoints_)
            checkpointRow(r, y)[x] = sum;
        const std::uint8_t* row = frame_.data() + std::size_t(y + r) * frameWidth_ + x;
        for (int c = 0; c < side; ++c) {
            const unsigned v = row[c];
            if (v == 0)
                continue;
            if (!terms_.tabled()) {
                sum = DensityTerms::exactStep(sum, terms_.exactTerm(terms_.nAt(r, c), v));
                continue;
            }
            sum = terms_.checkedStep(sum, terms_.positionN()[r * side + c], v, margin_);
        }
    }
    return sum;
}

// Groups of four neighbours, from both parts of a span that wraps; the last
// group of a part is pulled left to stay in the row, overlapping its
// predecessor. All groups of a row share the window rows, so they run
// together.
void DensityKernel::recomputeAvx2(int y, int firstRow, int x0, int count, int wrappedCount)
{
    std::vector<int>& starts = groupStarts_;
    starts.clear();
    for (int x = x0; x < x0 + count; x += 4)
        starts.push_back(std::min(x, width_ - 4));
    for (int x = 0; x < wrappedCount; x += 4)
        starts.push_back(std::min(x, width_ - 4));
    const DensitySumView view{frame_.data(), whiteMasks_.data(), frameWidth_, width_, height_, &terms_,
                              densities_.data(), keepCheckpoints_ ? checkpoints_.data() : nullptr, margin_,
                              grayBytes_ > 0};
    sumGroupsAvx2(view, y, firstRow, starts.data(), int(starts.size()));
}

void DensityKernel::storeInto(Image& plane) const
{
    if (plane.pixelFormat() != PixelFormat::Bits32 || plane.width() != width_ || plane.height() != height_)
        throw BitmapError("The density plane must be a 32-bit image of " + std::to_string(width_) + " x "
                          + std::to_string(height_) + " pixels");
    for (int y = 0; y < height_; ++y)
        std::memcpy(plane.scanLine(y), densities_.data() + std::size_t(y) * width_, std::size_t(width_) * 4);
}

void computeDensityFast(const Image& frame, Image& density, int m, const DensityKernelOptions& options)
{
    if (density.pixelFormat() != PixelFormat::Bits32)
        throw BitmapError("The density plane must be a 32-bit image");
    if (m < 0) {
        density.clear(); // empty windows
        return;
    }
    DensityKernel kernel(density.width(), density.height(), m, options);
    kernel.loadFrame(frame);
    kernel.computeAll();
    kernel.storeInto(density);
}

} // namespace veltrix
