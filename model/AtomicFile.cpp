#include "AtomicFile.h"

#include "FileSave.h"
#include "SaveTarget.h"

namespace veltrix {

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    FileSave save(resolveSaveTarget(path));
    save.stage(bytes);
    save.commit();
}

} // namespace veltrix
