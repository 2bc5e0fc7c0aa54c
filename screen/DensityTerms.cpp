#include "DensityTerms.h"

#include "MidpointGuard.h"

#include <cmath>

namespace veltrix {

DensityTerms::DensityTerms(int m, int tableLimit) : m_(m), tabled_(m >= 0 && m <= tableLimit)
{
    if (!tabled_)
        return;
    const int largestN = 2 * (m + 1) * (m + 1) + 1;
    roots_.resize(std::size_t(largestN) + 1);
    terms_.resize((std::size_t(largestN) + 1) * 256);
    exact_.resize(terms_.size());
    for (int n = 1; n <= largestN; ++n) {
        roots_[n] = std::sqrt(static_cast<long double>(n));
        for (unsigned v = 0; v < 256; ++v) {
            const long double term = static_cast<long double>(v) / roots_[n];
            terms_[std::size_t(n) * 256 + v] = static_cast<double>(term);
            exact_[std::size_t(n) * 256 + v] = static_cast<long double>(static_cast<double>(term)) == term;
        }
    }
    positionN_.resize(std::size_t(side()) * side());
    whiteTerms_.resize(positionN_.size());
    whiteExact_.resize(positionN_.size());
    for (int r = 0; r < side(); ++r)
        for (int c = 0; c < side(); ++c) {
            positionN_[std::size_t(r) * side() + c] = nAt(r, c);
            whiteTerms_[std::size_t(r) * side() + c] = termsOf(nAt(r, c))[255];
            whiteExact_[std::size_t(r) * side() + c] = termIsExact(nAt(r, c), 255);
        }
}

long double DensityTerms::exactTerm(int n, unsigned v) const
{
    const long double root = tabled_ ? roots_[n] : std::sqrt(static_cast<long double>(n));
    return static_cast<long double>(v) / root;
}

float DensityTerms::checkedStep(float sum, int n, unsigned v, std::uint64_t margin) const
{
    const double term = termsOf(n)[v];
    const double fast = double(sum) + term;
    if (!nearFloatMidpoint(fast, margin) || (termIsExact(n, v) && sumIsExact(double(sum), term, fast)))
        return static_cast<float>(fast);
    return exactStep(sum, exactTerm(n, v));
}

} // namespace veltrix
