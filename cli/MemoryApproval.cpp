#include "cli/MemoryApproval.h"

#include "model/CappedAdd.h"
#include "model/MemoryLimit.h"

namespace veltrix::cli {

namespace {

// Appended to a refusal for memory.
constexpr const char* kRaiseTheLimit = " (--max-memory raises it)";

} // namespace

std::int64_t memoryLimitOf(const Options& options)
{
    return options.memoryLimit ? *options.memoryLimit : defaultMemoryLimit();
}

MemoryNeed withHeldBytes(std::function<std::int64_t(std::int64_t, std::int64_t)> bytes)
{
    return [bytes = std::move(bytes)](std::int64_t width, std::int64_t height, std::int64_t heldBytes) {
        return cappedAdd(bytes(width, height), heldBytes);
    };
}

PictureApproval memoryApproval(std::int64_t limit, const std::string& noun, MemoryNeed need,
                               const std::string& detail, std::function<void(std::int64_t, std::int64_t)> check)
{
    return [=](std::int64_t width, std::int64_t height, std::int64_t heldBytes) {
        if (width == 0 && height == 0) {
            requireMemory(heldBytes, limit, "the file", kRaiseTheLimit);
            return;
        }
        if (check)
            check(width, height);
        requireMemory(need(width, height, heldBytes), limit,
                      "a " + noun + " of " + std::to_string(width) + " x " + std::to_string(height) + " pixels"
                          + detail,
                      kRaiseTheLimit);
    };
}

} // namespace veltrix::cli
