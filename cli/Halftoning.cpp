#include "Halftoning.h"

#include "GrayPng.h"
#include "Halftone.h"
#include "OutputFiles.h"
#include "PbmWriter.h"
#include "Picture.h"
#include "ScreenReader.h"

#include <algorithm>
#include <cctype>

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
    const TurnOnOrder order = readScreenOrder(options.screenPath);
    const std::unique_ptr<Picture> picture = openPicture(options.picturePath);
    const BilevelImage result = halftonePicture(order, *picture);

    writeOutputs({ { options.outPath,
        isPbmName(options.outPath) ? encodePbm(result)
                                   : encodeGrayPng(result.width, result.height, 1, result.rows) } });
}

} // namespace veltrix::cli
