// The memory a job needs, term by term. P = W x H pixels, F = (W + 2m) x
// (H + 2m) frame pixels, N = 2(m + 1)^2 + 1 the largest distance term index.
//
// Open Image
//   picture                    3P   SourceBitmap, 24 bits per pixel
//   frame                      3F   FrameBitmap, 24 bits per pixel
//   planes                     8P   DensityBitmap and RankBitmap, one float each
//
// Make Screen (with the images of Open Image already held)
//   pattern                    3P   ScreenBitmap, the copy of the picture
//   kernel frame               1F   the first byte of every frame pixel
//   white masks                8F   one 64-bit mask per frame pixel (AVX2 path)
//   densities                  4P   one float per pixel
//   checkpoints              8mP   running sums at the start of window rows 1 .. 2m,
//                                   one float each, kept only while 2mP <= 2^26
//   pixel groups         6P + 48H   the AVX2 path's groups of four pixels (at most
//                                   W / 4 + 2 per row), 8 bytes each, in a list
//                                   that grows by doubling: up to 3 times that
//                                   while it moves
//   row spans                144H   three growing lists of one 16-byte span per row
//   distance terms   2320(N + 1) + 13(2m + 1)^2
//                                   for m <= 64: per n a long double root, 256
//                                   double terms and 256 exactness flags; per
//                                   window position its n, white term and flag
//   choice tree         16 bit_ceil(P)
//                                   two 64-bit keys per leaf of a power of two
//   rank counts               16P   two 64-bit counters per pixel
//
// When the engine changes what it allocates, these terms change with it;
// tests/screen/JobMemoryTest.cpp holds them against the measured peak.
#include "JobMemory.h"

#include <bit>
#include <limits>

namespace veltrix {

namespace {

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
// As the density kernel decides it (DensityKernel.cpp, DensityTerms.h).
constexpr std::int64_t kCheckpointBudget = std::int64_t { 1 } << 26;
constexpr std::int64_t kTableLimit = 64;

// Saturating arithmetic on sizes of 0 or more.
std::int64_t add(std::int64_t a, std::int64_t b)
{
    return a > kMost - b ? kMost : a + b;
}

std::int64_t times(std::int64_t a, std::int64_t b)
{
    return a != 0 && b > kMost / a ? kMost : a * b;
}

std::int64_t frameSide(std::int64_t side, std::int64_t m)
{
    return add(side, times(2, m));
}

std::int64_t framePixels(std::int64_t width, std::int64_t height, std::int64_t m)
{
    return times(frameSide(width, m), frameSide(height, m));
}

std::int64_t termTableBytes(std::int64_t m)
{
    if (m < 0 || m > kTableLimit)
        return 0;
    const std::int64_t largestN = 2 * (m + 1) * (m + 1) + 1;
    const std::int64_t positions = (2 * m + 1) * (2 * m + 1);
    return (largestN + 1) * (16 + 256 * 8 + 256) + positions * (4 + 8 + 1);
}

std::int64_t treeBytes(std::int64_t pixels)
{
    if (pixels > (std::int64_t { 1 } << 40))
        return kMost;
    return 16 * std::int64_t(std::bit_ceil(std::uint64_t(pixels < 1 ? 1 : pixels)));
}

} // namespace

std::int64_t pictureBytes(std::int64_t width, std::int64_t height)
{
    return times(3, times(width, height));
}

std::int64_t frameAndPlanesBytes(std::int64_t width, std::int64_t height, std::int64_t m)
{
    return add(times(3, framePixels(width, height, m)), times(8, times(width, height)));
}

std::int64_t openImageBytes(std::int64_t width, std::int64_t height, std::int64_t m)
{
    return add(pictureBytes(width, height), frameAndPlanesBytes(width, height, m));
}

std::int64_t makeScreenBytes(std::int64_t width, std::int64_t height, std::int64_t m)
{
    const std::int64_t pixels = times(width, height);
    const std::int64_t frame = framePixels(width, height, m);
    const std::int64_t checkpointCount = times(pixels, times(2, m));
    std::int64_t bytes = times(3, pixels); // pattern
    bytes = add(bytes, times(1 + 8, frame)); // kernel frame, masks
    bytes = add(bytes, times(4 + 6 + 16, pixels)); // densities, groups, ranks
    bytes = add(bytes, checkpointCount <= kCheckpointBudget ? 4 * checkpointCount : 0);
    bytes = add(bytes, times(48 + 144, height)); // groups, row spans
    bytes = add(bytes, termTableBytes(m));
    return add(bytes, treeBytes(pixels));
}

std::int64_t encodedOutputBytes(std::int64_t width, std::int64_t height)
{
    return add(times(4, times(width, height)), 4096);
}

std::int64_t screenJobBytes(std::int64_t width, std::int64_t height, std::int64_t m, std::int64_t outputs)
{
    const std::int64_t images = add(openImageBytes(width, height, m), makeScreenBytes(width, height, m));
    return add(images, times(outputs, encodedOutputBytes(width, height)));
}

} // namespace veltrix
