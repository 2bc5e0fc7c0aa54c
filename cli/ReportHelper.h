#pragma once

#include "cli/Command.h"

namespace veltrix::cli {

// The report's work in veltrix-screen: runs the helper program
// veltrix-report, which lies beside veltrix-screen's own executable, in
// place of this process with the same arguments, so that the helper's
// output and exit status are the command's. veltrix-screen itself loads no
// Qt. Throws when the helper cannot be run (or the tool was built without
// the report).
void runReportHelper(const Options& options, Console& console);

} // namespace veltrix::cli
