#include "Commands.h"

#include "BmpReader.h"
#include "BmpWriter.h"
#include "Errors.h"
#include "FrameFill.h"
#include "OutputFiles.h"
#include "PgmWriter.h"
#include "PictureStatistics.h"
#include "PngWriter.h"
#include "ProgressLine.h"
#include "ScreenGenerator.h"
#include "WorkingState.h"

#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace veltrix::cli {

namespace {

// Open Image's loading and statistics. The window reports the 0 / 0 of an
// empty picture as an invalid operation; here it gets a plain reason.
PictureStatistics openSeed(WorkingState& state, const std::string& path)
{
    loadBmpFile(path, *state.SourceBitmap);
    if (state.SourceBitmap->isEmpty())
        throw BitmapError("Cannot open '" + path + "': the picture has no pixels");
    const PictureStatistics stats = measurePicture(*state.SourceBitmap);
    state.WhiteCount = stats.whiteCount;
    return stats;
}

// Open Image's frame and planes for matrix size m.
void prepareFrame(WorkingState& state, std::int32_t m)
{
    state.MatrixSize = m;
    try {
        prepareFrameAndPlanes(state);
    } catch (const RowOutOfRange&) {
        // The frame fill reads m rows beyond the top and the bottom edge.
        const Image& picture = *state.SourceBitmap;
        throw MatrixSizeError("Matrix size " + std::to_string(m) + " cannot be used with a picture of "
            + std::to_string(picture.width()) + " x " + std::to_string(picture.height())
            + " pixels: it must lie between 0 and the picture's height, " + std::to_string(picture.height()));
    }
}

} // namespace

void runInfo(const Options& options, std::ostream& out)
{
    WorkingState state;
    state.createImages();
    const PictureStatistics stats = openSeed(state, options.seedPath);
    if (options.matrixSizeGiven)
        prepareFrame(state, options.matrixSize);
    out << "size: " << stats.width << " x " << stats.height << '\n'
        << "black share: " << stats.blackShare << "%\n"
        << "white count: " << stats.whiteCount << '\n';
}

void runScreen(const Options& options, std::ostream& out, std::ostream* progress)
{
    WorkingState state;
    state.createImages();
    const PictureStatistics stats = openSeed(state, options.seedPath);

    std::vector<std::string> outputPaths { options.outPath };
    if (options.ranksPath)
        outputPaths.push_back(*options.ranksPath);
    if (options.pngPath)
        outputPaths.push_back(*options.pngPath);
    checkOutputs(outputPaths);

    prepareFrame(state, options.matrixSize);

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
    if (options.ranksPath)
        files.push_back({ *options.ranksPath, encodeRanksPgm(*state.RankBitmap) });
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
