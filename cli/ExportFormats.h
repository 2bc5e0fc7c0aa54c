#pragma once

#include "cli/Options.h"
#include "cli/OutputFiles.h"
#include "model/Image.h"
#include "order/TurnOnOrder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veltrix::cli {

// What an export is written from: the run's rank plane (only a run that
// makes the screen has one) and the turn-on order.
struct ExportSource {
    const Image* ranks = nullptr;
    const TurnOnOrder* order = nullptr;
    const Options* options = nullptr;
};

// One export format: a row of the table below. Parsing, help, the checks of
// names and sizes, the memory estimate and the writing all walk the table,
// so a new format is one row.
struct ExportFormat {
    std::string option; // "--ps"
    std::string help; // lines joined by '\n'
    // The extensions its names take, in lower case; a name without one ("-",
    // a device, a pipe) gets the first. Empty: any name.
    std::vector<std::string> extensions;
    // Written from the rank plane: only the screen command offers it.
    bool fromRanks = false;
    // The longest encoded file per pixel for this name, in bytes, counted
    // twice over for the growth of its buffer.
    std::function<std::int64_t(const std::string& path)> bytesPerPixel;
    // Throws ExportError when a screen of this size cannot be written under
    // this name; may be empty.
    std::function<void(const ExportFormat& self, const std::string& path, int width, int height)> checkSize;
    std::function<std::vector<std::uint8_t>(
        const ExportFormat& self, const ExportSource& source, const std::string& path)>
        encode;
};

// Every export format, in the order the files are written.
const std::vector<ExportFormat>& exportFormats();

// The extension a name is written as under a format: its own, or the
// format's first for a name without one. Throws UsageError
// "<option> writes .a, .b or .c, not '<path>'" for any other.
std::string exportExtension(const ExportFormat& format, const std::string& path);

// The paths of the requested exports.
std::vector<std::string> exportPaths(const Options& options);

// Refuses, before any work, exports that cannot hold a screen of this size.
void checkExportSizes(const Options& options, int width, int height);

// What the requested exports add to a run's memory, in bytes: the turn-on
// order while it is sorted (16 bytes a pixel) when any export needs it, and
// each encoded file at its longest. Saturates at the largest int64.
std::int64_t exportBytes(const Options& options, std::int64_t width, std::int64_t height);

// Encodes every requested export. ranks may be null where no export needs
// it; the turn-on order is made from the ranks when order is null.
void appendExports(
    const Options& options, const Image* ranks, const TurnOnOrder* order, std::vector<OutputFile>& files);

} // namespace veltrix::cli
