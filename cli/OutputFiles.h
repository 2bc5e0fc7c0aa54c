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
// is itself a folder, and no two outputs name the same file. Throws FileError
// "Cannot save '<path>': <reason>". This catches the usual mistakes, not
// every failure; writeOutputs still reports what happens at write time.
void checkOutputs(const std::vector<std::string>& paths);

// Writes the files in order, each through a temporary file renamed into
// place when complete (writeFileAtomically), so no file is ever left half
// written. A failure throws FileError; outputs written before it stay in
// place, complete, and the message names them.
void writeOutputs(const std::vector<OutputFile>& files);

} // namespace veltrix::cli
