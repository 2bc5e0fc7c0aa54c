#pragma once

#include <stdexcept>

namespace veltrix {

// A file that cannot be read as a screen, an order or a picture to halftone.
class ScreenFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace veltrix
