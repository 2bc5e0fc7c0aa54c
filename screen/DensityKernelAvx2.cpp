// The density sum four neighbouring pixels at a time, in AVX2 doubles. Each
// lane runs one pixel's sum in the defined order: the term rounded to double
// is added in double and the result rounded to float, unless the double sum
// lies near a float midpoint (MidpointGuard.h), where that lane takes the
// exact long double step instead. All lanes of a group share the window
// position, hence n and the term table; only the bytes differ.
#include "DensityKernelAvx2.h"

#include "MidpointGuard.h"

#include <immintrin.h>

#include <cstring>

namespace veltrix {

namespace {

#define VELTRIX_AVX2 __attribute__((target("avx2")))

template <int Groups, bool Gray>
VELTRIX_AVX2 void sumGroups(const DensitySumView& view, int y, int firstRow, const int* starts)
{
    const DensityTerms& terms = *view.terms;
    const int side = terms.side();
    const __m256i lowBits = _mm256_set1_epi64x((std::int64_t{1} << 29) - 1);
    const __m256i offset = _mm256_set1_epi64x(std::int64_t(view.margin) - (std::int64_t{1} << 28));
    const __m256i limit = _mm256_set1_epi64x(std::int64_t(2 * view.margin) + 1);
    const __m256i white = _mm256_set1_epi64x(255);
    const __m256d allLanes = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));

    __m256d sums[Groups];
    for (int g = 0; g < Groups; ++g)
        sums[g] = firstRow == 0 ? _mm256_setzero_pd()
                                : _mm256_cvtps_pd(_mm_loadu_ps(view.checkpoints
                                                               + (std::size_t(firstRow - 1) * view.height + y)
                                                                     * view.width
                                                               + starts[g]));

    for (int r = firstRow; r < side; ++r) {
        if (r > firstRow && view.checkpoints)
            for (int g = 0; g < Groups; ++g)
                _mm_storeu_ps(view.checkpoints + (std::size_t(r - 1) * view.height + y) * view.width + starts[g],
                              _mm256_cvtpd_ps(sums[g]));
        const std::uint8_t* row = view.frame + std::size_t(y + r) * view.frameWidth;
        const int* positionN = terms.positionN() + std::size_t(r) * side;
        const double* whiteTerms = terms.whiteTerms() + std::size_t(r) * side;
        for (int c = 0; c < side; ++c) {
            __m256d next[Groups];
            int nearMidpoint = 0;
            const __m256d whiteTerm = _mm256_broadcast_sd(whiteTerms + c);
            const double* table = terms.termsOf(positionN[c]);
            for (int g = 0; g < Groups; ++g) {
                std::uint32_t bytes;
                std::memcpy(&bytes, row + starts[g] + c, 4);
                __m256d term;
                if constexpr (Gray) {
                    const __m128i indices = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(bytes)));
                    term = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, indices, allLanes, 8);
                } else {
                    const __m256i values = _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(int(bytes)));
                    term = _mm256_and_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(values, white)), whiteTerm);
                }
                next[g] = _mm256_add_pd(sums[g], term);
                const __m256i shifted = _mm256_and_si256(_mm256_add_epi64(_mm256_castpd_si256(next[g]), offset), lowBits);
                nearMidpoint |= _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(limit, shifted))) << (4 * g);
            }
            if (__builtin_expect(nearMidpoint != 0, 0)) {
                for (int g = 0; g < Groups; ++g) {
                    alignas(32) double previous[4];
                    alignas(32) double lanes[4];
                    _mm256_store_pd(previous, sums[g]);
                    _mm256_store_pd(lanes, _mm256_cvtps_pd(_mm256_cvtpd_ps(next[g])));
                    for (int lane = 0; lane < 4; ++lane)
                        if (nearMidpoint & (1 << (4 * g + lane))) {
                            const unsigned v = row[starts[g] + c + lane];
                            lanes[lane] = DensityTerms::exactStep(float(previous[lane]),
                                                                  terms.exactTerm(positionN[c], v));
                        }
                    sums[g] = _mm256_load_pd(lanes);
                }
                continue;
            }
            for (int g = 0; g < Groups; ++g)
                sums[g] = _mm256_cvtps_pd(_mm256_cvtpd_ps(next[g]));
        }
    }
    for (int g = 0; g < Groups; ++g)
        _mm_storeu_ps(view.densities + std::size_t(y) * view.width + starts[g], _mm256_cvtpd_ps(sums[g]));
}

template <bool Gray>
VELTRIX_AVX2 void sumBatch(const DensitySumView& view, int y, int firstRow, const int* starts, int groups)
{
    switch (groups) {
    case 1: sumGroups<1, Gray>(view, y, firstRow, starts); break;
    case 2: sumGroups<2, Gray>(view, y, firstRow, starts); break;
    case 3: sumGroups<3, Gray>(view, y, firstRow, starts); break;
    case 4: sumGroups<4, Gray>(view, y, firstRow, starts); break;
    default: sumGroups<5, Gray>(view, y, firstRow, starts); break;
    }
}

} // namespace

bool cpuHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void sumGroupsAvx2(const DensitySumView& view, int y, int firstRow, const int* groupStarts, int groups)
{
    // Five groups in flight hide the latency of the add and the two
    // conversions that each step waits for.
    constexpr int kBatch = 5;
    for (int first = 0; first < groups; first += kBatch) {
        const int batch = groups - first < kBatch ? groups - first : kBatch;
        if (view.grayBytes)
            sumBatch<true>(view, y, firstRow, groupStarts + first, batch);
        else
            sumBatch<false>(view, y, firstRow, groupStarts + first, batch);
    }
}

} // namespace veltrix
