#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace veltrix {

// Writes bytes to a temporary file in the target's folder and renames it over
// path once it is complete and flushed. An existing file is replaced, but
// survives any failure intact; no temporary file is left behind. Failures
// throw FileError "Cannot save '<path>': <reason>".
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace veltrix
