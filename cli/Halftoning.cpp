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

void runHalftone(const Options& options)
{
    checkOutputs({ options.outPath });
    const TurnOnOrder order = readScreenOrder(options.screenPath);
    const std::unique_ptr<Picture> picture = openPicture(options.picturePath);
    const BilevelImage result = halftonePicture(order, *picture);

    std::string extension = options.outPath.substr(options.outPath.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    writeOutputs({ { options.outPath,
        extension == ".pbm" ? encodePbm(result)
                            : encodeGrayPng(result.width, result.height, 1, result.rows) } });
}

} // namespace veltrix::cli
