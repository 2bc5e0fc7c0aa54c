#include "cli/ExportFormats.h"

#include "cli/CliErrors.h"
#include "export/FileKind.h"
#include "model/CappedAdd.h"

#include <algorithm>
#include <limits>

namespace veltrix::cli {

const std::vector<ExportFormat>& exportFormats()
{
    return screenExports();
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
            requested.format->checkSize(
                exportExtension(*requested.format, requested.path), requested.path, width, height);
}

std::int64_t exportBytes(const Options& options, std::int64_t width, std::int64_t height)
{
    std::int64_t perPixelBytes = 0;
    bool needsOrder = false;
    for (const RequestedExport& requested : options.exports) {
        perPixelBytes += requested.format->bytesPerPixel(fileExtension(requested.path));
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
            requested.format->encode({ ranks, order, options.imName.value_or("veltrix") },
                exportExtension(*requested.format, requested.path)) });
    }
}

} // namespace veltrix::cli
