#include "ReadingApproval.h"

#include "MemoryLimit.h"

#include <limits>

namespace veltrix::cli {

std::int64_t memoryLimitOf(const Options& options)
{
    return options.memoryLimit ? *options.memoryLimit : defaultMemoryLimit();
}

PictureApproval readingApproval(std::int64_t limit, const std::string& kind, const std::string& path,
                                std::function<std::int64_t(std::int64_t, std::int64_t)> bytes)
{
    return [=](std::int64_t width, std::int64_t height, std::int64_t heldBytes) {
        const std::string file = "Cannot read the " + kind + " '" + path + "': ";
        if (width == 0 && height == 0) {
            requireMemory(heldBytes, limit, file + "the file", kRaiseTheLimit);
            return;
        }
        const std::int64_t need = bytes(width, height);
        const std::int64_t most = std::numeric_limits<std::int64_t>::max();
        requireMemory(need > most - heldBytes ? most : need + heldBytes, limit,
                      file + "a " + kind + " of " + std::to_string(width) + " x " + std::to_string(height) + " pixels",
                      kRaiseTheLimit);
    };
}

} // namespace veltrix::cli
