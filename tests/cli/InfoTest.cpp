// --info: the figures Open Image reports, and nothing made.

#include "ProcessRunner.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Writes each seed to a fresh folder, runs --info on it and compares the whole report, along with
// exit code 0 and an empty stderr. The checks are all EXPECTs, so a failing case does not keep the
// later ones from running.
TEST(Info, PrintsTheOpenImageFigures)
{
    struct Case {
        const char* name;
        Seed seed;
        std::vector<std::string> options;
        std::string expected;
    };
    // The expected black shares are rounded down: 510 of 1024 pixels is 49.8%, shown as 49, and 2
    // of 3 is shown as 66.
    const Case cases[] = {
        { "32x32 with 512 white", scatteredSeed(32, 32, 512, 1), {},
            "size: 32 x 32\nblack share: 50%\nwhite count: 512\n" },
        { "32x32 all 128", leadingSeed(32, 32, 0, 0, 128), {},
            "size: 32 x 32\nblack share: 49%\nwhite count: 514\n" },
        { "all white", leadingSeed(7, 5, 35, 255, 0), {}, "size: 7 x 5\nblack share: 0%\nwhite count: 35\n" },
        { "all black", leadingSeed(7, 5, 0, 255, 0), {}, "size: 7 x 5\nblack share: 100%\nwhite count: 0\n" },
        { "3 pixels, one white", leadingSeed(3, 1, 1, 255, 0), {},
            "size: 3 x 1\nblack share: 66%\nwhite count: 1\n" },
        // Without -m any picture is reported, though the default 8 would not fit it.
        { "-m the picture can take", scatteredSeed(6, 6, 9, 2), { "-m", "6" },
            "size: 6 x 6\nblack share: 75%\nwhite count: 9\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string seedPath = folder / "seed.bmp";
        writeSeedBmp(seedPath, c.seed);
        std::vector<std::string> arguments { "--info" };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(seedPath);

        const ProcessResult run = runTool(arguments);

        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        // The folder is new for each case, so any file the run left beside the seed would show up
        // here.
        EXPECT_EQ(folder.entries(), std::vector<std::string> { "seed.bmp" });
    }
}

} // namespace
