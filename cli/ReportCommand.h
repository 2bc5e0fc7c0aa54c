#pragma once

#include "Options.h"

namespace veltrix::cli {

// report: reads the screen, measures every level, and writes the report
// (and the table with --tsv) through the same checked, all-or-nothing
// saving as the screen's outputs. A tool built without the report layer
// (VELTRIX_BUILD_REPORT=OFF) fails here with a one-line reason.
void runReport(const Options& options);

} // namespace veltrix::cli
