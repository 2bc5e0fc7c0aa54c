#include "cli/SeedFile.h"

#include "model/Errors.h"

namespace veltrix::cli {

PictureStatistics openSeed(
    WorkingState& state, const std::string& path, const PictureApproval& approve, const std::string& refusal)
{
    try {
        readBmpFile(path, *state.SourceBitmap, approve);
    } catch (const BitmapError& error) {
        throw BitmapError("Cannot open '" + path + "': " + error.what());
    } catch (const MemoryLimitError& error) {
        throw MemoryLimitError(refusal + " '" + path + "': " + error.what());
    }
    // The window reports the 0 / 0 of an empty picture as an invalid
    // operation; here it gets a plain reason.
    if (state.SourceBitmap->isEmpty())
        throw BitmapError("Cannot open '" + path + "': the picture has no pixels");
    const PictureStatistics stats = measurePicture(*state.SourceBitmap);
    state.WhiteCount = stats.whiteCount;
    return stats;
}

} // namespace veltrix::cli
