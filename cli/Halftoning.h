#pragma once

#include "Options.h"

namespace veltrix::cli {

// veltrix-screen halftone SCREEN PICTURE OUT: reads the screen's turn-on
// order and the picture, halftones it and writes OUT as a binary PBM for a
// .pbm name, else as a 1-bit PNG ("-" is the standard output). OUT is
// checked before anything is read and written only when the whole picture
// is done.
void runHalftone(const Options& options);

} // namespace veltrix::cli
