#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace veltrix::cli {

// veltrix-screen seed KIND ... OUT: writes a seed (RandomSeed, LatticeSeed,
// ThresholdSeed) as a 1-bit bitmap, PNG or PBM (by OUT's extension; "-"
// is the standard output) and prints what it made, on err when the seed
// goes to the standard output. args are the words after "seed". Returns
// the exit code: 0 done, 2 a request that does not follow the grammar or
// asks for an impossible seed, 1 a file that cannot be read or written. An
// error is one line "veltrix-screen: <reason>" on err, and no file is
// written.
int runSeedCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The help of the seed command, one row per kind.
std::string seedHelpText();

} // namespace veltrix::cli
