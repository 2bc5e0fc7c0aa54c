#pragma once

#include <cstdint>

namespace veltrix {

// SplitMix64 (Steele, Lea and Flood, 2014): the state advances by
// 0x9E3779B97F4A7C15 and each output is the new state mixed by
//   z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//   z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//   z ^ (z >> 31)
// all modulo 2^64. Every output bit is well mixed, so no bit pattern of
// the seeds shows in the pixels it places.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed)
        : state_(seed)
    {
    }

    std::uint64_t next();

    // A uniform whole number in 0 .. bound - 1 (bound >= 1): outputs at or
    // past the largest multiple of bound below 2^64 are drawn again, so no
    // value is favoured.
    std::uint64_t below(std::uint64_t bound);

private:
    std::uint64_t state_;
};

} // namespace veltrix
