#pragma once

#include "model/BmpReader.h"

#include <cstdint>
#include <functional>
#include <string>

namespace veltrix {

// What reading a file of a W x H picture holds at its peak; heldBytes is
// what the reader holds beside the decoded picture while decoding it: a
// bitmap's file, an interlaced PNG decoded whole (0 for a file read row by
// row).
using MemoryNeed
    = std::function<std::int64_t(std::int64_t width, std::int64_t height, std::int64_t heldBytes)>;

// The need of a reader whose work takes bytes(W, H) while it still holds
// heldBytes: both together.
MemoryNeed withHeldBytes(std::function<std::int64_t(std::int64_t width, std::int64_t height)> bytes);

// The one approval of every picture, seed or screen file read against the
// memory limit (the window's Open Image and every command of the tool),
// asked as readBmpFile asks it. check, when given, sees the size first and
// may refuse it by throwing. Refusals are a MemoryLimitError with the reason
// alone, for the caller to name the file and what it was read for:
//
//   "the file needs <bytes> of memory, more than the limit of <limit><advice>"
//   "a <noun> of W x H pixels<detail> needs <bytes> of memory, more than ..."
PictureApproval memoryApproval(std::int64_t limit, const std::string& noun, MemoryNeed need,
    const std::string& detail = "", std::function<void(std::int64_t width, std::int64_t height)> check = {},
    const std::string& advice = "");

} // namespace veltrix
