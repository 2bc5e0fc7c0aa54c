#pragma once

#include "BmpReader.h"
#include "Options.h"

#include <cstdint>
#include <functional>
#include <string>

namespace veltrix::cli {

// Appended to a refusal for memory.
inline constexpr const char* kRaiseTheLimit = " (--max-memory raises it)";

// The memory a run may take: --max-memory, or the default limit.
std::int64_t memoryLimitOf(const Options& options);

// Approves reading a screen or picture file when it fits the limit: the
// file's own bytes before it is read, then bytes(width, height) and what
// the reader holds beside them once its size is known, before anything
// that size is allocated. Refusals read
// "Cannot read the <kind> '<path>': a <kind> of W x H pixels needs ...".
PictureApproval readingApproval(std::int64_t limit, const std::string& kind, const std::string& path,
                                std::function<std::int64_t(std::int64_t, std::int64_t)> bytes);

} // namespace veltrix::cli
