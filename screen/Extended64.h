#pragma once

// Exact arithmetic in a binary format with a 64-bit significand (the
// precision of the x87 extended format), done in integers, so that every
// result is the same on every processor and with every compiler.
//
// The density needs three operations, each rounded to nearest, ties to
// even, exactly once:
//   s = squareRoot(n)        the square root of a whole number,
//   t = quotient(v, s)       a whole number divided by s,
//   D = sumToFloat(D, t)     the float D plus t, rounded to 64 bits and that
//                            rounded to float (24 bits): the double rounding
//                            of an extended sum stored into a float.
// Each works on exact integers: a square root by an integer square root
// with its remainder, a quotient by integer division with its remainder,
// a sum by aligning both significands in 128 bits with a sticky bit (see
// Extended64.cpp for why each rounding is the correct one).
//
// Values are finite and signed, with a signed zero, as in IEEE 754: the
// density only ever sums values of 0 or more, but any finite float sum
// gives what the extended format gives.

#include <bit>
#include <compare>
#include <cstdint>

namespace veltrix {

class Extended64 {
public:
    // Zero.
    constexpr Extended64() = default;

    // significand * 2^exponent, exactly.
    static Extended64 scaled(std::uint64_t significand, int exponent)
    {
        Extended64 x;
        if (significand == 0)
            return x;
        const int shift = std::countl_zero(significand);
        x.significand_ = significand << shift;
        x.exponent_ = exponent - shift;
        return x;
    }
    // Exact conversions; the float or double must be finite.
    static Extended64 fromInteger(std::uint64_t value) { return scaled(value, 0); }
    static Extended64 fromFloat(float value);
    static Extended64 fromDouble(double value);

    // The value is -1^isNegative() * significand() * 2^exponent(); the
    // significand is 0 (the value 0, exponent 0) or has its top bit set, so
    // equal values of equal sign have equal parts.
    std::uint64_t significand() const { return significand_; }
    int exponent() const { return exponent_; }
    bool isNegative() const { return negative_; }
    bool isZero() const { return significand_ == 0; }
    Extended64 negated() const
    {
        Extended64 x = *this;
        x.negative_ = !negative_;
        return x;
    }

    // Rounded to nearest, ties to even, with subnormal results and
    // overflow to infinity as IEEE 754 gives them.
    float toFloat() const { return std::bit_cast<float>(std::uint32_t(toIeee<24>())); }
    double toDouble() const { return std::bit_cast<double>(toIeee<53>()); }
    // Whether toDouble() is exact.
    bool fitsDouble() const
    {
        const int biased = exponent_ + 63 + 1023;
        if (isZero() || (biased >= 1 && biased <= 2046))
            return (significand_ & 0x7FF) == 0; // a normal double keeps the top 53 bits
        return fitsDoubleOutsideNormalRange();
    }

    // Compare the parts: -0 and +0 differ, -0 ordered first.
    friend bool operator==(const Extended64&, const Extended64&) = default;
    friend std::strong_ordering operator<=>(const Extended64& a, const Extended64& b);

private:
    // The bits of IEEE 754 binary32 (Precision 24) or binary64 (53).
    // Normal results, the usual case, take the short way here: the
    // significand's top bits rounded in 64 bits, where adding the biased
    // exponent one lower puts the leading bit into the exponent field and a
    // carry out of the fraction raises it.
    template <int Precision> std::uint64_t toIeee() const
    {
        constexpr int bias = Precision == 24 ? 127 : 1023;
        constexpr int signBit = Precision == 24 ? 31 : 63;
        constexpr int dropped = 64 - Precision;
        const std::int64_t biased = std::int64_t { exponent_ } + 63 + bias;
        if (isZero() || biased < 1 || biased >= 2 * bias)
            return ieeeBitsOutsideNormalRange(Precision);
        const std::uint64_t kept = significand_ >> dropped;
        const std::uint64_t rest = significand_ & ((std::uint64_t { 1 } << dropped) - 1);
        constexpr std::uint64_t half = std::uint64_t { 1 } << (dropped - 1);
        const std::uint64_t up = rest > half || (rest == half && (kept & 1) != 0);
        return (std::uint64_t { negative_ } << signBit)
            | ((std::uint64_t(biased - 1) << (Precision - 1)) + kept + up);
    }
    std::uint64_t ieeeBitsOutsideNormalRange(int precision) const;
    bool fitsDoubleOutsideNormalRange() const;

    std::uint64_t significand_ = 0;
    int exponent_ = 0;
    bool negative_ = false;
};

// sqrt(n) rounded to 64 significant bits.
Extended64 squareRoot(std::uint64_t n);

// a / b rounded to 64 significant bits; b must not be 0 (division by zero
// is undefined here).
Extended64 quotient(Extended64 a, Extended64 b);
Extended64 quotient(std::uint64_t a, Extended64 b);

// A divisor prepared for many quotients: its reciprocal, kept to 64 bits,
// turns each quotient's division into two multiplications and a short
// exact correction. Gives the very results of quotient().
class PreparedDivisor {
public:
    explicit PreparedDivisor(Extended64 divisor); // not 0
    Extended64 divisor() const { return divisor_; }
    Extended64 divide(Extended64 a) const;
    Extended64 divide(std::uint64_t a) const { return divide(Extended64::fromInteger(a)); }

private:
    Extended64 divisor_;
    std::uint64_t reciprocal_; // floor((2^127 - 1) / significand)
};

// a + b rounded to 64 significant bits.
Extended64 sum(Extended64 a, Extended64 b);

// total + term rounded to 64 significant bits, then to float: one step of
// the density sum.
float sumToFloat(float total, Extended64 term);

} // namespace veltrix
