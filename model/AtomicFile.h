#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace veltrix {

// The one save routine of the window and the command-line tool. A regular
// file (new or existing, also one reached through symbolic links, which stay)
// is written to a temporary file in its folder and renamed over the name once
// it is complete and flushed: an existing file is replaced, but survives any
// failure intact, and no temporary file is left behind. A device, a pipe or
// /dev/stdout is written straight (see SaveTarget and FileSave). Failures
// throw FileError "Cannot save '<path>': <reason>".
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace veltrix
