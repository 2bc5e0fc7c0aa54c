#pragma once

#include <cstdint>
#include <vector>

namespace veltrix {

// Appends 16- and 32-bit values least significant byte first, as bitmap and
// TIFF headers store them.
inline void appendLittle16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

inline void appendLittle32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    appendLittle16(bytes, value & 0xFFFF);
    appendLittle16(bytes, value >> 16);
}

} // namespace veltrix
