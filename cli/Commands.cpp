#include "Commands.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "Errors.h"
#include "FrameFill.h"
#include "JobMemory.h"
#include "MemoryLimit.h"
#include "ReadingApproval.h"
#include "OutputFiles.h"
#include "PictureStatistics.h"
#include "PngWriter.h"
#include "ProgressLine.h"
#include "ScreenExports.h"
#include "ScreenGenerator.h"
#include "WorkingState.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace veltrix::cli {

namespace {

std::string sizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Open Image's loading and statistics. The window reports the 0 / 0 of an
// empty picture as an invalid operation; here it gets a plain reason.
PictureStatistics openSeed(WorkingState& state, const std::string& path, const PictureApproval& approve)
{
    loadBmpFile(path, *state.SourceBitmap, approve);
    if (state.SourceBitmap->isEmpty())
        throw BitmapError("Cannot open '" + path + "': the picture has no pixels");
    const PictureStatistics stats = measurePicture(*state.SourceBitmap);
    state.WhiteCount = stats.whiteCount;
    return stats;
}

// Refuses, before the file is read and again before the picture is
// allocated, what the run cannot do: a matrix size the picture cannot take
// (checked by arithmetic; jobBytes is only asked for sizes that pass), or
// more memory than the limit. The file's bytes are held while the picture
// is decoded, and freed before anything else is allocated.
PictureApproval approvalFor(const Options& options, bool checkMatrixSize,
                            const std::function<std::int64_t(std::int64_t, std::int64_t)>& jobBytes,
                            const std::string& job)
{
    const std::int64_t limit = memoryLimitOf(options);
    return [=, &options](std::int64_t width, std::int64_t height, std::int64_t fileBytes) {
        const std::string seed = "'" + options.seedPath + "'";
        if (width == 0) {
            requireMemory(fileBytes, limit, "Cannot open " + seed + ": the file", kRaiseTheLimit);
            return;
        }
        if (checkMatrixSize)
            veltrix::checkMatrixSize(width, height, options.matrixSize);
        const std::int64_t decoding = fileBytes + pictureBytes(width, height);
        requireMemory(std::max(decoding, jobBytes(width, height)), limit,
                      job + seed + ": a picture of " + sizeText(width, height) + " pixels"
                          + (checkMatrixSize ? " with matrix size " + std::to_string(options.matrixSize) : ""),
                      kRaiseTheLimit);
    };
}

} // namespace

void runInfo(const Options& options, std::ostream& out)
{
    WorkingState state;
    state.createImages();
    // --info needs the picture alone: the matrix size is checked by arithmetic.
    const PictureStatistics stats
        = openSeed(state, options.seedPath,
                   approvalFor(options, options.matrixSizeGiven, pictureBytes, "Cannot open "));
    out << "size: " << stats.width << " x " << stats.height << '\n'
        << "black share: " << stats.blackShare << "%\n"
        << "white count: " << stats.whiteCount << '\n';
}

void runScreen(const Options& options, std::ostream& out, std::ostream* progress)
{
    std::vector<std::string> outputPaths { options.outPath };
    if (options.pngPath)
        outputPaths.push_back(*options.pngPath);

    // The whole run: Open Image, Make Screen, and every output encoded
    // before the first is written; the exports of the turn-on order on top.
    const std::int64_t m = options.matrixSize;
    const auto outputs = std::int64_t(outputPaths.size());
    const auto runBytes = [m, outputs, &options](std::int64_t width, std::int64_t height) {
        const std::int64_t job = screenJobBytes(width, height, m, outputs);
        const std::int64_t exports = exportBytes(options, width, height);
        return job > std::numeric_limits<std::int64_t>::max() - exports ? std::numeric_limits<std::int64_t>::max()
                                                                         : job + exports;
    };
    WorkingState state;
    state.createImages();
    const PictureStatistics stats
        = openSeed(state, options.seedPath, approvalFor(options, true, runBytes, "Cannot make a screen from "));
    for (const std::string& path : exportPaths(options))
        outputPaths.push_back(path);
    checkOutputs(outputPaths);
    checkExportSizes(options, stats.width, stats.height);

    state.MatrixSize = options.matrixSize;
    prepareFrameAndPlanes(state);

    float largestRank = 0.0f;
    {
        std::unique_ptr<ProgressLine> line;
        if (progress)
            line = std::make_unique<ProgressLine>(*progress, std::int64_t { stats.width } * stats.height + 1);
        try {
            largestRank = makeScreen(state, line.get());
        } catch (const InvalidOperation&) {
            // Scaling divides by the largest rank.
            throw std::runtime_error("Cannot make a screen from '" + options.seedPath
                + "': every rank is 0 because no pixel was ever white");
        }
    }

    // Every output is encoded before the first is written; the screen goes last.
    std::vector<OutputFile> files;
    appendExports(options, *state.RankBitmap, files);
    if (options.pngPath)
        files.push_back({ *options.pngPath, encodeGrayPng(*state.ScreenBitmap) });
    files.push_back({ options.outPath, encodeBmp(*state.ScreenBitmap) });
    writeOutputs(files);

    // Standard output that carries a file gets nothing else.
    bool outputOnStandardOutput = false;
    for (const std::string& path : outputPaths)
        outputOnStandardOutput = outputOnStandardOutput || writesStandardOutput(path);
    (outputOnStandardOutput ? std::cerr : out) << "largest rank: " << formatRank(largestRank) << '\n';
}

} // namespace veltrix::cli
