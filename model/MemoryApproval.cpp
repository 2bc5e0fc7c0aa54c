/*
 * Builds the approval a reader asks with a picture's size and the bytes it holds: the need is
 * computed from these and handed to requireMemory, which throws when it exceeds the limit.
 */
#include "model/MemoryApproval.h"

#include "model/CappedAdd.h"
#include "model/MemoryLimit.h"

#include <utility>

namespace veltrix {

MemoryNeed withHeldBytes(std::function<std::int64_t(std::int64_t, std::int64_t)> bytes)
{
    return [bytes = std::move(bytes)](std::int64_t width, std::int64_t height, std::int64_t heldBytes) {
        return cappedAdd(bytes(width, height), heldBytes);
    };
}

PictureApproval memoryApproval(std::int64_t limit, const std::string& noun, MemoryNeed need,
    const std::string& detail, std::function<void(std::int64_t, std::int64_t)> check,
    const std::string& advice)
{
    return [=](std::int64_t width, std::int64_t height, std::int64_t heldBytes) {
        // 0 x 0 stands for the file alone: heldBytes is then the whole need, and neither check nor
        // need is called.
        if (width == 0 && height == 0) {
            requireMemory(heldBytes, limit, "the file", advice);
            return;
        }
        if (check)
            check(width, height);
        requireMemory(need(width, height, heldBytes), limit,
            "a " + noun + " of " + std::to_string(width) + " x " + std::to_string(height) + " pixels"
                + detail,
            advice);
    };
}

} // namespace veltrix
