#pragma once

#include "Image.h"
#include "Options.h"
#include "OutputFiles.h"
#include "TurnOnOrder.h"

#include <string>
#include <vector>

namespace veltrix::cli {

// The files a screen run writes besides OUT.bmp and --png: --ranks and the
// exports of the turn-on order (--order, --ps, --ps16, --im, --c, --json).

// Their paths, for checkOutputs.
std::vector<std::string> exportPaths(const Options& options);

// Refuses, before any work, exports that cannot hold a screen of this size:
// a .png or .pgm order beyond 65536 pixels. Throws ExportError.
void checkExportSizes(const Options& options, int width, int height);

// What the requested exports add to a run's memory, in bytes, for the
// memory limit: the turn-on order while it is sorted (16 bytes a pixel, 4
// kept) and each encoded file at its longest, twice over for the growth of
// its buffer. Saturates at the largest int64.
std::int64_t exportBytes(const Options& options, std::int64_t width, std::int64_t height);

// Encodes every requested export from the run's rank plane and appends it.
// --ranks: a 32-bit TIFF for a .tif or .tiff name, else a PGM.
void appendExports(const Options& options, const Image& ranks, std::vector<OutputFile>& files);

// The exports of the turn-on order alone (all but --ranks).
void appendOrderExports(const Options& options, const TurnOnOrder& order, std::vector<OutputFile>& files);

// veltrix-screen export SCREEN EXPORT...: the exports of a screen made
// before, read by readScreenOrder. Outputs are checked before the screen is
// read and written only when all are encoded.
void runExport(const Options& options);

} // namespace veltrix::cli
