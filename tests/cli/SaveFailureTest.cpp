// Saves that fail at their last steps, closing or renaming the staged file,
// and runs ended by a signal while every output is staged: each reports
// what it can, keeps the old files and leaves no temporary file behind.

#include "ProcessRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class SaveFailure : public testing::Test {
protected:
    void SetUp() override
    {
        writeSeedBmp(folder / "seed.bmp", scatteredSeed(8, 8, 32, 5));
        writeText(folder / "keep.bmp", "a screen saved earlier");
        writeText(folder / "keep.png", "its PNG");
    }

    static std::string text(const std::vector<std::uint8_t>& bytes) { return { bytes.begin(), bytes.end() }; }

    TempFolder folder;
};

TEST_F(SaveFailure, AFailedCloseLeavesTheOldFile)
{
    const std::vector<std::string> before = folder.entries();
    RunSettings settings;
    settings.environment = { std::string("LD_PRELOAD=") + VELTRIX_FAILING_CLOSE };

    const ProcessResult run = runTool({ "-m", "2", folder / "seed.bmp", folder / "keep.bmp" }, settings);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "veltrix-screen: Cannot save '" + folder / "keep.bmp" + "': Input/output error\n");
    EXPECT_EQ(text(readBytes(folder / "keep.bmp")), "a screen saved earlier");
    EXPECT_EQ(folder.entries(), before);
}

// A folder that appears at the output's name after the screen is staged:
// the rename fails, the folder and its file stay, the staged file goes.
TEST_F(SaveFailure, AFailedRenameIsReported)
{
    RunSettings settings;
    settings.environment
        = { std::string("LD_PRELOAD=") + VELTRIX_RENAME_HOOK, "VELTRIX_BEFORE_RENAME=folder" };

    const ProcessResult run = runTool({ "-m", "2", folder / "seed.bmp", folder / "new.bmp" }, settings);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "veltrix-screen: Cannot save '" + folder / "new.bmp" + "': Is a directory\n");
    EXPECT_TRUE(fs::is_directory(folder / "new.bmp"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder / "new.bmp") / "inside"));
    EXPECT_EQ(folder.entries(), (std::vector<std::string> { "keep.bmp", "keep.png", "new.bmp", "seed.bmp" }));
}

// The second of two renames fails: the error names the output already
// replaced, which holds its new file, and no staged file stays.
TEST_F(SaveFailure, AFailedSecondRenameNamesTheOutputAlreadyReplaced)
{
    RunSettings settings;
    settings.environment
        = { std::string("LD_PRELOAD=") + VELTRIX_RENAME_HOOK, "VELTRIX_BEFORE_RENAME=folder 2" };
    const std::string png = folder / "a.png";
    const std::string bmp = folder / "b.bmp";

    const ProcessResult run = runTool({ "-m", "2", "--png", png, folder / "seed.bmp", bmp }, settings);

    // The order of the renames is the tool's own: whichever came second failed.
    const bool pngFailed = fs::is_directory(png);
    const std::string failed = pngFailed ? png : bmp;
    const std::string replaced = pngFailed ? bmp : png;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
        "veltrix-screen: Cannot save '" + failed + "': Is a directory (already replaced: '" + replaced
            + "')\n");
    EXPECT_TRUE(fs::is_directory(failed));
    EXPECT_TRUE(fs::is_regular_file(replaced));
    EXPECT_GT(fs::file_size(replaced), 0u);
    EXPECT_EQ(folder.entries(),
        (std::vector<std::string> { "a.png", "b.bmp", "keep.bmp", "keep.png", "seed.bmp" }));
}

// SIGINT, SIGTERM or SIGHUP after both outputs are staged, before either is
// renamed: the run ends by that signal, both old files are intact and the
// staged files are gone.
TEST_F(SaveFailure, ASignalRemovesTheStagedFiles)
{
    const std::vector<std::string> before = folder.entries();
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(signal);
        RunSettings settings;
        settings.environment = { std::string("LD_PRELOAD=") + VELTRIX_RENAME_HOOK,
            "VELTRIX_BEFORE_RENAME=" + std::to_string(signal) };

        const ProcessResult run = runTool(
            { "-m", "2", "--png", folder / "keep.png", folder / "seed.bmp", folder / "keep.bmp" }, settings);

        EXPECT_EQ(run.signal, signal);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(text(readBytes(folder / "keep.bmp")), "a screen saved earlier");
        EXPECT_EQ(text(readBytes(folder / "keep.png")), "its PNG");
        EXPECT_EQ(folder.entries(), before);
    }
}

} // namespace
