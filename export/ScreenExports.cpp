#include "ScreenExports.h"

#include "ExportErrors.h"
#include "FileKind.h"
#include "OrderImage.h"
#include "PostScriptHalftone.h"
#include "RanksImage.h"
#include "RanksTiff.h"
#include "ThresholdCHeader.h"
#include "ThresholdJson.h"
#include "ThresholdMapXml.h"
#include "TurnOnSequence.h"

#include <algorithm>

namespace veltrix {

const std::vector<ScreenExport>& screenExports()
{
    static const std::vector<ScreenExport> rows {
        { "--ps", "PostScript halftone, 8-bit thresholds", { ".ps" } },
        { "--ps16", "PostScript halftone, 16-bit thresholds", { ".ps" } },
        { "--im", "ImageMagick threshold maps", { ".xml" } },
        { "--c", "C header of threshold arrays", { ".h" } },
        { "--json", "JSON thresholds and turn-on order", { ".json" } },
        { "--order", "Turn-on order", { ".png", ".pgm", ".tos" } },
        { "--ranks", "Ranks", { ".tif", ".tiff", ".pgm", ".png" } },
    };
    return rows;
}

const ScreenExport* screenExportFor(const std::string& path)
{
    const std::string extension = fileExtension(path);
    // The order's image takes .png and .pgm before the ranks do.
    for (const char* option : { "--ps", "--im", "--c", "--json", "--order", "--ranks" })
        for (const ScreenExport& row : screenExports())
            if (row.option == option
                && std::find(row.extensions.begin(), row.extensions.end(), extension) != row.extensions.end())
                return &row;
    return nullptr;
}

namespace {

std::string extensionUnder(const ScreenExport& format, const std::string& path)
{
    const std::string extension = fileExtension(path);
    if (std::find(format.extensions.begin(), format.extensions.end(), extension) != format.extensions.end())
        return extension;
    return format.extensions.front();
}

std::vector<std::uint8_t> encodeRanks(const Image& ranks, const std::string& extension)
{
    if (extension == ".tif" || extension == ".tiff")
        return encodeRanksTiff(ranks);
    try {
        return extension == ".png" ? encodeRanksPng(ranks) : encodeRanksPgm(ranks);
    } catch (const SampleRangeError& error) {
        throw ExportError(std::string(error.what()) + "; ranks saved as .tif hold any rank");
    }
}

std::vector<std::uint8_t> encodeOrder(const TurnOnOrder& order, const std::string& extension)
{
    if (extension == ".tos")
        return encodeTurnOnSequence(order);
    if (order.pixelCount() > kMaxOrderImagePixels)
        throw ExportError("Cannot write the turn-on order of " + std::to_string(order.width) + " x "
            + std::to_string(order.height)
            + " pixels as an image: PNG and PGM hold 16-bit indexes, up to 65536 pixels; a .tos file holds "
              "any size");
    return extension == ".png" ? encodeOrderPng(order) : encodeOrderPgm(order);
}

} // namespace

std::vector<std::uint8_t> encodeScreenExport(const ScreenExport& format, const Image& ranks,
                                             const std::string& path)
{
    const std::string extension = extensionUnder(format, path);
    if (format.option == "--ranks")
        return encodeRanks(ranks, extension);
    const TurnOnOrder order = turnOnOrderFromRanks(ranks);
    if (format.option == "--order")
        return encodeOrder(order, extension);
    if (format.option == "--ps" || format.option == "--ps16")
        return encodePostScriptHalftone(order, format.option == "--ps");
    if (format.option == "--im")
        return encodeThresholdMaps(order, "veltrix");
    if (format.option == "--c")
        return encodeThresholdCHeader(order);
    return encodeThresholdJson(order);
}

} // namespace veltrix
