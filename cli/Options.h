#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrix::cli {

// What one invocation of veltrix-screen asks for.
struct Options {
    enum class Mode { Screen, Info, Halftone, Export, Help, Version, Report };

    Mode mode = Mode::Screen;
    std::int32_t matrixSize = 8;
    bool matrixSizeGiven = false; // -m appeared on the command line
    std::string seedPath;
    std::string outPath; // Screen and Halftone
    std::optional<std::string> ranksPath;
    std::optional<std::string> pngPath;
    // Screen and Export: the exports of the screen's turn-on order (ScreenExports.h).
    std::optional<std::string> orderPath;
    std::optional<std::string> psPath;
    std::optional<std::string> ps16Path;
    std::optional<std::string> imPath;
    std::string imName = "veltrix";
    std::optional<std::string> cHeaderPath;
    std::optional<std::string> jsonPath;
    // Halftone only: veltrix-screen halftone SCREEN PICTURE OUT (screenPath
    // below is its SCREEN, and Export's: veltrix-screen export SCREEN ...).
    std::string picturePath;
    bool quiet = false;

    // Report only: veltrix-screen report SCREEN REPORT [--tsv FILE] [--dpi N]
    std::string screenPath; // Report, Halftone and Export
    std::string reportPath;
    std::optional<std::string> tsvPath;
    std::optional<double> dpi;

    // --max-memory in bytes; without it the default limit (MemoryLimit.h).
    std::optional<std::int64_t> memoryLimit;
};

// Reads the command line. Throws UsageError when it does not follow the
// grammar, and ConvertError for an -m value that is not a whole number of 0
// or more or a --max-memory size that does not read as one.
Options parseOptions(int argc, const char* const* argv);

// The text --help prints, and the short line printed after a usage error.
const char* helpText();
const char* usageLine();

// A memory size: a whole number of bytes, or of KiB, MiB, GiB or TiB with
// the suffix K, M, G or T (either case, "512M", "8G"). Throws ConvertError.
std::int64_t parseMemorySize(const std::string& text);

} // namespace veltrix::cli
