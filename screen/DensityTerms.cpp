#include "DensityTerms.h"

#include <cmath>

namespace veltrix {

DensityTerms::DensityTerms(int m, int tableLimit) : m_(m), tabled_(m >= 0 && m <= tableLimit)
{
    if (!tabled_)
        return;
    const int largestN = 2 * (m + 1) * (m + 1) + 1;
    roots_.resize(std::size_t(largestN) + 1);
    terms_.resize((std::size_t(largestN) + 1) * 256);
    for (int n = 1; n <= largestN; ++n) {
        roots_[n] = std::sqrt(static_cast<long double>(n));
        for (unsigned v = 0; v < 256; ++v)
            terms_[std::size_t(n) * 256 + v] = static_cast<double>(static_cast<long double>(v) / roots_[n]);
    }
    positionN_.resize(std::size_t(side()) * side());
    whiteTerms_.resize(positionN_.size());
    for (int r = 0; r < side(); ++r)
        for (int c = 0; c < side(); ++c) {
            positionN_[std::size_t(r) * side() + c] = nAt(r, c);
            whiteTerms_[std::size_t(r) * side() + c] = termsOf(nAt(r, c))[255];
        }
}

long double DensityTerms::exactTerm(int n, unsigned v) const
{
    const long double root = tabled_ ? roots_[n] : std::sqrt(static_cast<long double>(n));
    return static_cast<long double>(v) / root;
}

} // namespace veltrix
