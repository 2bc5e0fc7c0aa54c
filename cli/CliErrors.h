#pragma once

#include "ExportErrors.h"

#include <stdexcept>

namespace veltrix::cli {

// The command line does not follow the tool's grammar (an unknown option, a
// missing or extra argument, options that do not go together). main() prints
// the reason and a usage line and exits with 2; every other error exits with 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A result that cannot be written in the requested export format.
using ExportError = veltrix::ExportError;

} // namespace veltrix::cli
