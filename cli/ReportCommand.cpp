#include "ReportCommand.h"

#include "BmpReader.h"
#include "Errors.h"
#include "ExportErrors.h"
#include "MeasuresTable.h"
#include "OutputFiles.h"
#include "ReadingApproval.h"
#include "ReportWriter.h"
#include "ScreenMeasures.h"
#include "ScreenReader.h"
#include "TurnOnOrder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace veltrix::cli {

namespace {

// Whether the file starts as a Windows bitmap does (unreadable files do
// not; the screen reader says why).
bool startsAsBitmap(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char signature[2] = {};
    return in.read(signature, 2) && signature[0] == 'B' && signature[1] == 'M';
}

// A bitmap is decoded whole before its size can be refused, and a small
// run-length coded file can unpack to 2^28 pixels. Bitmaps are checked from
// their headers first: larger than kMaxMeasuredPixels is refused here.
void refuseLargeBitmap(const std::string& path)
{
    // Larger than the bitmap of any screen the report measures (2^20
    // pixels at 32 bits, with a colour table).
    constexpr std::uintmax_t kMaxScreenFileBytes = 8u << 20;
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, error);
    if (!error && fileBytes > kMaxScreenFileBytes)
        throw ScreenFileError("Cannot read the screen '" + path + "': at " + std::to_string(fileBytes)
            + " bytes the bitmap is larger than the 1024 x 1024 pixels the report measures");
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    BmpHeader header;
    try {
        header = readBmpHeader(bytes);
    } catch (const BitmapError&) {
        return; // the screen reader gives the reason
    }
    if (std::int64_t { header.width } * header.height > kMaxMeasuredPixels)
        throw ScreenFileError("Cannot read the screen '" + path + "': a screen of "
            + std::to_string(header.width) + " x " + std::to_string(header.height)
            + " pixels is larger than the 1024 x 1024 pixels the report measures");
}

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return { text.begin(), text.end() };
}

} // namespace

void runReport(const Options& options)
{
    const bool bitmap = startsAsBitmap(options.screenPath);
    if (bitmap)
        refuseLargeBitmap(options.screenPath);
    const TurnOnOrder order = readScreenOrder(
        options.screenPath, readingApproval(memoryLimitOf(options), "screen", options.screenPath, screenReadBytes));
    std::vector<std::string> outputPaths { options.reportPath };
    if (options.tsvPath)
        outputPaths.push_back(*options.tsvPath);
    checkOutputs(outputPaths);

    const ScreenMeasures measures = measureScreen(order, standardPictureLevels());
    const ReportInput input { std::filesystem::path(options.screenPath).filename().string(),
        bitmap ? "the levels of a saved screen bitmap" : "an order file", &order, &measures, options.dpi };
    std::vector<OutputFile> files;
    files.push_back({ options.reportPath, renderReport(input, reportFormatOf(options.reportPath)) });
    if (options.tsvPath)
        files.push_back({ *options.tsvPath, bytesOf(measuresTable(measures, options.dpi)) });
    writeOutputs(files);
}

} // namespace veltrix::cli
