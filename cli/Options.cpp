#include "cli/Options.h"

#include "cli/CliErrors.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace veltrix::cli {

std::int32_t parseMatrixSize(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw UsageError("Invalid matrix size '" + text + "': give a whole number such as 8");
    if (value < 0)
        throw UsageError("Invalid matrix size '" + text + "': it must be 0 or more");
    return value;
}

std::int64_t parseMemorySize(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    int shift = 0;
    if (end != last && end + 1 == last) {
        const char suffix = char(*end | 0x20); // lower case
        shift = suffix == 'k' ? 10 : suffix == 'm' ? 20 : suffix == 'g' ? 30 : suffix == 't' ? 40 : -1;
    }
    if (first == last || error != std::errc() || (end != last && shift <= 0) || value < 0)
        throw UsageError(
            "Invalid memory size '" + text + "': give a whole number with K, M, G or T, such as 512M or 8G");
    if (value > (std::numeric_limits<std::int64_t>::max() >> shift))
        throw UsageError("Invalid memory size '" + text + "': it exceeds what 64 bits can count");
    return value << shift;
}

double parseDpi(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (first == last || error != std::errc() || end != last || !(value > 0.0) || !std::isfinite(value))
        throw UsageError(
            "invalid --dpi '" + text + "': give the printer's resolution, a number above 0 such as 600");
    return value;
}

} // namespace veltrix::cli
