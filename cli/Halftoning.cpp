#include "Halftoning.h"

#include "GrayPng.h"
#include "Halftone.h"
#include "OutputFiles.h"
#include "PbmWriter.h"
#include "ReadingApproval.h"
#include "Picture.h"
#include "ScreenReader.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace veltrix::cli {

namespace {

bool isPbmName(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    std::transform(
        ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ending == ".pbm";
}

} // namespace

void runHalftone(const Options& options)
{
    checkOutputs({ options.outPath });
    const std::int64_t limit = memoryLimitOf(options);
    const TurnOnOrder order
        = readScreenOrder(options.screenPath, readingApproval(limit, "screen", options.screenPath, screenReadBytes));
    // The screen's order, 4 bytes a pixel, is held while the picture is halftoned.
    const std::int64_t screenBytes = order.pixelCount() * std::int64_t(sizeof(std::uint32_t));
    const std::unique_ptr<Picture> picture
        = openPicture(options.picturePath,
                      readingApproval(limit, "picture", options.picturePath,
                                      [screenBytes](std::int64_t width, std::int64_t height) {
                                          const std::int64_t bytes = halftoneBytes(width, height);
                                          return bytes > std::numeric_limits<std::int64_t>::max() - screenBytes
                                                     ? std::numeric_limits<std::int64_t>::max()
                                                     : bytes + screenBytes;
                                      }));
    const BilevelImage result = halftonePicture(order, *picture);

    writeOutputs({ { options.outPath,
        isPbmName(options.outPath) ? encodePbm(result)
                                   : encodeGrayPng(result.width, result.height, 1, result.rows) } });
}

} // namespace veltrix::cli
