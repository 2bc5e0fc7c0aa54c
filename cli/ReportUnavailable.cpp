#include "ReportCommand.h"

#include <stdexcept>

namespace veltrix::cli {

// The tool was built with VELTRIX_BUILD_REPORT=OFF (without Qt).
void runReport(const Options&)
{
    throw std::runtime_error("This veltrix-screen was built without the report (VELTRIX_BUILD_REPORT=OFF)");
}

} // namespace veltrix::cli
