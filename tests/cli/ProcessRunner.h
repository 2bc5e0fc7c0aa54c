#pragma once

#include <string>
#include <vector>

// Runs veltrix-screen as a child process with the given arguments (no shell
// is involved, so paths are passed exactly) and captures what it prints.
struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

struct RunSettings {
    // Give the tool a terminal (a pseudo-terminal) as stderr instead of a pipe.
    bool stderrIsTerminal = false;
    // Largest file the tool may write, in bytes; 0 for no limit. Writing
    // past it fails with EFBIG, the way a full disk would.
    long fileSizeLimit = 0;
};

ProcessResult runTool(const std::vector<std::string>& arguments, const RunSettings& settings = {});
