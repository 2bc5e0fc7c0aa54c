// The first form of veltrix-screen: the screen file, the largest rank, the
// progress line, --help and --version.

#include "ProcessRunner.h"
#include "ScreenGenerator.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ScreenCase {
    const char* name;
    Seed seed; // empty: use the sample file below
    const char* sampleFile;
    int m;
};

std::vector<ScreenCase> screenCases()
{
    return {
        { "sample_32x32_m8", {}, "seed-32x32.bmp", 8 },
        { "scattered_12x10_m3", scatteredSeed(12, 10, 60, 7), nullptr, 3 },
        { "white_and_gray_9x7_m1", leadingSeed(9, 7, 30, 255, 128), nullptr, 1 },
        { "scattered_5x3_m0", scatteredSeed(5, 3, 7, 11), nullptr, 0 },
        { "all_white_6x5_m2", leadingSeed(6, 5, 30, 255, 0), nullptr, 2 },
    };
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenFile : public testing::TestWithParam<ScreenCase> { };

// The file veltrix-screen saves is the one the window's Open Image, Make
// Screen and Save Screen leave, byte for byte; it prints the caption's rank.
TEST_P(ScreenFile, EqualsWhatTheWindowSaves)
{
    const ScreenCase& c = GetParam();
    TempFolder folder;
    std::string seedPath;
    if (c.sampleFile) {
        seedPath = std::string(VELTRIX_SAMPLES_DIR) + "/" + c.sampleFile;
    } else {
        seedPath = folder / "seed.bmp";
        writeSeedBmp(seedPath, c.seed);
    }
    const WindowResult window = runWindowCommands(seedPath, c.m);
    ASSERT_FALSE(window.savedBytes.empty());

    const std::string outPath = folder / "screen.bmp";
    const ProcessResult run = runTool({ "-m", std::to_string(c.m), seedPath, outPath });

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "largest rank: " + veltrix::formatRank(window.largestRank) + "\n");
    EXPECT_EQ(run.err, ""); // stderr is a pipe here: no progress line
    EXPECT_TRUE(readBytes(outPath) == window.savedBytes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScreenFile, testing::ValuesIn(screenCases()),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST(ScreenFile, MatrixSizeDefaultsTo8)
{
    TempFolder folder;
    const std::string seedPath = folder / "seed.bmp";
    writeSeedBmp(seedPath, scatteredSeed(10, 9, 40, 3));
    const WindowResult window = runWindowCommands(seedPath, 8);

    const ProcessResult run = runTool({ seedPath, folder / "screen.bmp" });

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(readBytes(folder / "screen.bmp") == window.savedBytes);
}

// The progress line appears only on a terminal, and not with --quiet.
TEST(ScreenProgress, OnlyOnATerminalWithoutQuiet)
{
    struct Case {
        const char* name;
        bool terminal;
        bool quiet;
        bool expectProgress;
    };
    const Case cases[] = {
        { "pipe", false, false, false },
        { "terminal", true, false, true },
        { "terminal, quiet", true, true, false },
    };
    TempFolder folder;
    const std::string seedPath = folder / "seed.bmp";
    writeSeedBmp(seedPath, scatteredSeed(8, 8, 32, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSettings settings;
        settings.stderrIsTerminal = c.terminal;
        std::vector<std::string> arguments { "-m", "2", seedPath, folder / "screen.bmp" };
        if (c.quiet)
            arguments.insert(arguments.begin(), "--quiet");

        const ProcessResult run = runTool(arguments, settings);

        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "largest rank: 65\n");
        if (c.expectProgress) {
            // The first iteration is always drawn; the line is erased at the end.
            EXPECT_NE(run.err.find("\rfill phase: iteration 1 of 33, "), std::string::npos) << run.err;
            ASSERT_FALSE(run.err.empty());
            EXPECT_EQ(run.err.back(), '\r');
            EXPECT_EQ(run.err.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(ScreenTool, HelpAndVersion)
{
    const ProcessResult version = runTool({ "--version" });
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "veltrix-screen " VELTRIX_VERSION "\n");

    const ProcessResult help = runTool({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(
        help.out.rfind("usage: veltrix-screen [-m N] [--ranks FILE] [--png FILE] [--quiet] SEED.bmp OUT.bmp\n"
                       "       veltrix-screen --info [-m N] SEED.bmp\n",
            0),
        0u)
        << help.out;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(runTool({ "-h" }).out, help.out);
}

} // namespace
