#pragma once

#include "Options.h"

#include <iosfwd>

namespace veltrix::cli {

// --info: opens the seed as Open Image does and prints its figures, one per
// line: "size: W x H", "black share: P%", "white count: C". With -m it also
// builds the frame, so an m the picture cannot take fails here as it would
// when making the screen; without -m any picture is reported.
void runInfo(const Options& options, std::ostream& out);

// The screen: Open Image with MatrixSize m, Make Screen, then Save Screen to
// OUT.bmp (plus the optional PGM and PNG exports), and prints
// "largest rank: R" (on stderr when an output goes to the standard output).
// Every output is computed before the first is written.
// progress, when given, receives the progress line.
void runScreen(const Options& options, std::ostream& out, std::ostream* progress);

} // namespace veltrix::cli
