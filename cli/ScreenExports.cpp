#include "ScreenExports.h"

#include "CliErrors.h"
#include "OrderImage.h"
#include "PgmWriter.h"
#include "ReadingApproval.h"
#include "PostScriptHalftone.h"
#include "RanksTiff.h"
#include "ScreenReader.h"
#include "ThresholdCHeader.h"
#include "ThresholdJson.h"
#include "ThresholdMapXml.h"
#include "TurnOnOrder.h"
#include "TurnOnSequence.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace veltrix::cli {

namespace {

bool endsWith(const std::string& path, const std::string& ending)
{
    if (path.size() < ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - ending.size() + i])) != ending[i])
            return false;
    return true;
}

std::vector<std::uint8_t> encodeRanks(const std::string& path, const Image& ranks)
{
    if (endsWith(path, ".tif") || endsWith(path, ".tiff"))
        return encodeRanksTiff(ranks);
    try {
        return encodeRanksPgm(ranks);
    } catch (const ExportError& error) {
        const std::string message = error.what();
        if (message.find("exceeds 65535") == std::string::npos)
            throw;
        throw ExportError(message + "; a --ranks name ending in .tif writes any rank");
    }
}

std::vector<std::uint8_t> encodeOrder(const std::string& path, const TurnOnOrder& order)
{
    if (endsWith(path, ".png"))
        return encodeOrderPng(order);
    if (endsWith(path, ".pgm"))
        return encodeOrderPgm(order);
    return encodeTurnOnSequence(order);
}

} // namespace

std::vector<std::string> exportPaths(const Options& options)
{
    std::vector<std::string> paths;
    for (const std::optional<std::string>* path : { &options.ranksPath, &options.orderPath, &options.psPath,
             &options.ps16Path, &options.imPath, &options.cHeaderPath, &options.jsonPath })
        if (*path)
            paths.push_back(**path);
    return paths;
}

std::int64_t exportBytes(const Options& options, std::int64_t width, std::int64_t height)
{
    // Longest bytes per pixel of each file: the PGM or TIFF ranks; the order
    // image's samples and PNG; a sequence line of two 8-digit numbers; hex
    // thresholds of one or two bytes with the threshold array; the two maps'
    // numbers of up to 4 and 12 characters; the header's "255, " and
    // "65535, "; the JSON's three arrays of up to 5, 7 and 11 characters.
    std::int64_t perPixel = 0;
    if (options.ranksPath)
        perPixel += 4;
    const bool anyOrderExport = options.orderPath || options.psPath || options.ps16Path || options.imPath
        || options.cHeaderPath || options.jsonPath;
    if (anyOrderExport)
        perPixel += 16;
    if (options.orderPath)
        perPixel += endsWith(*options.orderPath, ".tos") ? 2 * 18 + 4 : 2 * 4;
    if (options.psPath)
        perPixel += 2 * 3 + 2;
    if (options.ps16Path)
        perPixel += 2 * 5 + 2;
    if (options.imPath)
        perPixel += 2 * 16;
    if (options.cHeaderPath)
        perPixel += 2 * 13 + 2;
    if (options.jsonPath)
        perPixel += 2 * 23 + 2;
    const std::int64_t pixels = width * height; // both below 2^31
    if (pixels > (std::numeric_limits<std::int64_t>::max() - 65536) / std::max<std::int64_t>(perPixel, 1))
        return std::numeric_limits<std::int64_t>::max();
    return perPixel == 0 ? 0 : perPixel * pixels + 65536;
}

void checkExportSizes(const Options& options, int width, int height)
{
    if (options.orderPath && !endsWith(*options.orderPath, ".tos")
        && std::int64_t { width } * height > kMaxOrderImagePixels)
        throw ExportError("Cannot write the turn-on order of " + std::to_string(width) + " x "
            + std::to_string(height) + " pixels to '" + *options.orderPath
            + "': PNG and PGM hold 16-bit indexes, up to 65536 pixels; a .tos file holds any size");
}

void appendExports(const Options& options, const Image& ranks, std::vector<OutputFile>& files)
{
    if (options.ranksPath)
        files.push_back({ *options.ranksPath, encodeRanks(*options.ranksPath, ranks) });
    if (!options.orderPath && !options.psPath && !options.ps16Path && !options.imPath && !options.cHeaderPath
        && !options.jsonPath)
        return;
    appendOrderExports(options, turnOnOrderFromRanks(ranks), files);
}

void appendOrderExports(const Options& options, const TurnOnOrder& order, std::vector<OutputFile>& files)
{
    if (options.orderPath)
        files.push_back({ *options.orderPath, encodeOrder(*options.orderPath, order) });
    if (options.psPath)
        files.push_back({ *options.psPath, encodePostScriptHalftone(order, true) });
    if (options.ps16Path)
        files.push_back({ *options.ps16Path, encodePostScriptHalftone(order, false) });
    if (options.imPath)
        files.push_back({ *options.imPath, encodeThresholdMaps(order, options.imName) });
    if (options.cHeaderPath)
        files.push_back({ *options.cHeaderPath, encodeThresholdCHeader(order) });
    if (options.jsonPath)
        files.push_back({ *options.jsonPath, encodeThresholdJson(order) });
}

void runExport(const Options& options)
{
    checkOutputs(exportPaths(options));
    const TurnOnOrder order = readScreenOrder(
        options.screenPath,
        readingApproval(memoryLimitOf(options), "screen", options.screenPath,
                        [&options](std::int64_t width, std::int64_t height) {
                            const std::int64_t reading = screenReadBytes(width, height);
                            const std::int64_t exports = exportBytes(options, width, height);
                            return reading > std::numeric_limits<std::int64_t>::max() - exports
                                       ? std::numeric_limits<std::int64_t>::max()
                                       : reading + exports;
                        }));
    checkExportSizes(options, order.width, order.height);
    std::vector<OutputFile> files;
    appendOrderExports(options, order, files);
    writeOutputs(files);
}

} // namespace veltrix::cli
