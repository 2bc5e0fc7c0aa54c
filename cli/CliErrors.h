#pragma once

#include <stdexcept>

namespace veltrix::cli {

// The command line does not follow the tool's grammar (an unknown option, a
// missing or extra argument, a value that does not read, options that do not
// go together). The tool prints the reason and where to find the command's
// help and exits with 2; every other error exits with 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace veltrix::cli
