#pragma once

#include "TurnOnOrder.h"

#include <string>

namespace veltrix {

// Reads "a screen" from a file into its turn-on order. The kind of file is
// told by its first bytes, not by its name:
//
//   Windows bitmap  a saved screen: 24-bit gray levels, the whitest pixel
//                   255; the order follows the levels (turnOnOrderFromLevels),
//                   so pixels of one level turn on in row-major order.
//
// Throws ScreenFileError "Cannot read the screen '<path>': <reason>" for a
// file that cannot be read, is of no kind above, is not gray, holds no
// pixels or is larger than an order can hold.
TurnOnOrder readScreenOrder(const std::string& path);

} // namespace veltrix
