#include "cli/ExportFormats.h"

#include "cli/CliErrors.h"
#include "export/ExportErrors.h"
#include "export/FileKind.h"
#include "export/OrderImage.h"
#include "export/PostScriptHalftone.h"
#include "export/RanksImage.h"
#include "export/RanksTiff.h"
#include "export/ThresholdCHeader.h"
#include "export/ThresholdJson.h"
#include "export/ThresholdMapXml.h"
#include "export/TurnOnSequence.h"
#include "model/CappedAdd.h"

#include <algorithm>
#include <limits>

namespace veltrix::cli {

namespace {

// The bytes of a whole-screen export: the same for every name.
std::function<std::int64_t(const std::string&)> perPixel(std::int64_t bytes)
{
    return [bytes](const std::string&) { return bytes; };
}

// An export of the turn-on order alone.
std::function<std::vector<std::uint8_t>(const ExportFormat&, const ExportSource&, const std::string&)>
fromOrder(std::function<std::vector<std::uint8_t>(const TurnOnOrder&)> encode)
{
    return [encode](const ExportFormat&, const ExportSource& source, const std::string&) {
        return encode(*source.order);
    };
}

void checkOrderSize(const ExportFormat& format, const std::string& path, int width, int height)
{
    if (exportExtension(format, path) != ".tos" && std::int64_t { width } * height > kMaxOrderImagePixels)
        throw ExportError("Cannot write the turn-on order of " + std::to_string(width) + " x "
            + std::to_string(height) + " pixels to '" + path
            + "': PNG and PGM hold 16-bit indexes, up to 65536 pixels; a .tos file holds any size");
}

std::vector<std::uint8_t> encodeRanks(
    const ExportFormat& format, const ExportSource& source, const std::string& path)
{
    const std::string extension = exportExtension(format, path);
    if (extension == ".tif" || extension == ".tiff")
        return encodeRanksTiff(*source.ranks);
    try {
        return extension == ".png" ? encodeRanksPng(*source.ranks) : encodeRanksPgm(*source.ranks);
    } catch (const SampleRangeError& error) {
        throw ExportError(std::string(error.what()) + "; a --ranks name ending in .tif writes any rank");
    }
}

std::vector<std::uint8_t> encodeOrder(
    const ExportFormat& format, const ExportSource& source, const std::string& path)
{
    const std::string extension = exportExtension(format, path);
    if (extension == ".png")
        return encodeOrderPng(*source.order);
    if (extension == ".pgm")
        return encodeOrderPgm(*source.order);
    return encodeTurnOnSequence(*source.order);
}

// Bytes per pixel of each file at its longest: the PGM, PNG or TIFF ranks;
// the order image's samples and PNG, or a sequence line of two 8-digit
// numbers; hex thresholds of one or two bytes with the threshold array; the
// two maps' numbers of up to 4 and 12 characters; the header's "255, " and
// "65535, "; the JSON's three arrays of up to 5, 7 and 11 characters.
std::vector<ExportFormat> makeFormats()
{
    std::vector<ExportFormat> formats;
    formats.push_back({ "--ranks",
        "also write the ranks before scaling: .pgm (binary PGM) or\n"
        ".png (16-bit PNG) while the largest rank fits 16 bits,\n"
        ".tif or .tiff (32-bit TIFF) at any size",
        { ".pgm", ".png", ".tif", ".tiff" }, true, perPixel(4), {}, encodeRanks });
    formats.push_back({ "--order",
        "the turn-on order: .png or .pgm, 16-bit samples holding i (up to\n"
        "65536 pixels), or .tos, one \"x<TAB>y\" line per pixel in turn-on\n"
        "order after \"# W=.. H=..\" (any size)",
        { ".png", ".pgm", ".tos" }, false,
        [](const std::string& path) -> std::int64_t {
            return fileExtension(path) == ".tos" ? 2 * 18 + 4 : 2 * 4;
        },
        checkOrderSize, encodeOrder });
    formats.push_back({ "--ps",
        "PostScript that installs the screen with sethalftone:\n"
        "HalftoneType 3 up to 65535 pixels, else 6; 8-bit thresholds",
        {}, false, perPixel(2 * 3 + 2), {},
        fromOrder([](const TurnOnOrder& order) { return encodePostScriptHalftone(order, true); }) });
    formats.push_back(
        { "--ps16", "the same with HalftoneType 16 and 16-bit thresholds", {}, false, perPixel(2 * 5 + 2), {},
            fromOrder([](const TurnOnOrder& order) { return encodePostScriptHalftone(order, false); }) });
    formats.push_back({ "--im",
        "ImageMagick threshold maps NAME_8 and NAME_full; name the file\n"
        "thresholds.xml, put its folder in MAGICK_CONFIGURE_PATH and run\n"
        "convert IN -ordered-dither NAME_8 OUT",
        {}, false, perPixel(2 * 16), {},
        [](const ExportFormat&, const ExportSource& source, const std::string&) {
            return encodeThresholdMaps(*source.order, source.options->imName.value_or("veltrix"));
        } });
    formats.push_back({ "--c", "a C header with uint8_t and uint16_t threshold arrays", {}, false,
        perPixel(2 * 13 + 2), {}, fromOrder(encodeThresholdCHeader) });
    formats.push_back({ "--json", "width, height, rule, thresholds and turn-on index as JSON", {}, false,
        perPixel(2 * 23 + 2), {}, fromOrder(encodeThresholdJson) });

    return formats;
}

} // namespace

const std::vector<ExportFormat>& exportFormats()
{
    static const std::vector<ExportFormat> formats = makeFormats();
    return formats;
}

std::string exportExtension(const ExportFormat& format, const std::string& path)
{
    const std::string extension = fileExtension(path);
    if (format.extensions.empty())
        return extension;
    if (extension.empty())
        return format.extensions.front();
    if (std::find(format.extensions.begin(), format.extensions.end(), extension) != format.extensions.end())
        return extension;
    std::string list;
    for (std::size_t i = 0; i < format.extensions.size(); ++i)
        list += (i == 0 ? "" : i + 1 == format.extensions.size() ? " or " : ", ") + format.extensions[i];
    throw UsageError(format.option + " writes " + list + ", not '" + path + "'");
}

std::vector<std::string> exportPaths(const Options& options)
{
    std::vector<std::string> paths;
    for (const RequestedExport& requested : options.exports)
        paths.push_back(requested.path);
    return paths;
}

void checkExportSizes(const Options& options, int width, int height)
{
    for (const RequestedExport& requested : options.exports)
        if (requested.format->checkSize)
            requested.format->checkSize(*requested.format, requested.path, width, height);
}

std::int64_t exportBytes(const Options& options, std::int64_t width, std::int64_t height)
{
    std::int64_t perPixelBytes = 0;
    bool needsOrder = false;
    for (const RequestedExport& requested : options.exports) {
        perPixelBytes += requested.format->bytesPerPixel(requested.path);
        needsOrder = needsOrder || !requested.format->fromRanks;
    }
    if (needsOrder)
        perPixelBytes += 16;
    if (perPixelBytes == 0)
        return 0;
    const std::int64_t pixels = width * height; // both below 2^31
    if (pixels > std::numeric_limits<std::int64_t>::max() / perPixelBytes)
        return std::numeric_limits<std::int64_t>::max();
    return cappedAdd(perPixelBytes * pixels, 65536);
}

void appendExports(
    const Options& options, const Image* ranks, const TurnOnOrder* order, std::vector<OutputFile>& files)
{
    TurnOnOrder made;
    for (const RequestedExport& requested : options.exports) {
        if (!requested.format->fromRanks && !order) {
            made = turnOnOrderFromRanks(*ranks);
            order = &made;
        }
        files.push_back({ requested.path,
            requested.format->encode(*requested.format, { ranks, order, &options }, requested.path) });
    }
}

} // namespace veltrix::cli
