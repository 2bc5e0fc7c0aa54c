#pragma once

#include "model/BmpReader.h"
#include "model/PictureStatistics.h"
#include "model/WorkingState.h"

#include <string>

namespace veltrix::cli {

// Open Image's loading and statistics, for the screen and info commands.
// A file that cannot be read, or holds no pixels, throws BitmapError
// "Cannot open '<path>': <reason>"; a memory refusal of approve throws
// MemoryLimitError "<refusal> '<path>': <reason>", where refusal says what
// could not be done ("Cannot open", "Cannot make a screen from").
PictureStatistics openSeed(
    WorkingState& state, const std::string& path, const PictureApproval& approve, const std::string& refusal);

} // namespace veltrix::cli
