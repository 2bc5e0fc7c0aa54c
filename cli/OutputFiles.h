#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veltrix::cli {

struct OutputFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// Checked before any work, so that a run does not spend minutes on a screen
// it cannot save: every output's folder exists and can be written, no output
// is a folder or has a name too long for its folder, and no two outputs name
// the same file. Throws FileError "Cannot save '<path>': <reason>".
void checkOutputs(const std::vector<std::string>& paths);

// Writes all files or none. Each file is first written completely under a
// staging name in its own folder (through writeFileAtomically); only when
// every one has been staged are they renamed to their names. A failure
// while staging (a full disk, a quota, an I/O error) removes what was staged
// and leaves every existing file untouched. Renames within a folder
// practically never fail; should one fail after another has succeeded, the
// error says which outputs were already replaced. Throws FileError
// "Cannot save '<path>': <reason>".
void writeOutputs(const std::vector<OutputFile>& files);

} // namespace veltrix::cli
