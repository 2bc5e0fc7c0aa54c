#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrix::python {

// Saves bytes as the tool saves every output: a regular file is replaced
// whole or not at all, a link is saved through, a device is written
// straight. Throws FileError "Cannot save '<path>': <reason>".
void saveBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace veltrix::python
