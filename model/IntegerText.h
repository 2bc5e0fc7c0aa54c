#pragma once

#include <cstdint>
#include <string_view>

namespace veltrix {

// The text-to-integer conversion of Set Matrix: leading blanks skipped, then
// an optional "+" or "-" and decimal digits, or "$" and hexadecimal digits
// (a value of up to 32 bits taken as the bit pattern); the digits run to the
// end and the value fits in 32 bits. Anything else throws ConvertError with
// the message "'<text>' は整数ではありません".
std::int32_t textToInteger(std::string_view text);

} // namespace veltrix
