#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace veltrix {

// Appends text to a file's bytes, as the text writers build their files.
inline void appendText(std::vector<std::uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

} // namespace veltrix
