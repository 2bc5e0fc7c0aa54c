#include "ScreenReader.h"

#include "BmpWriter.h"
#include "ExportErrors.h"
#include "ExportTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace veltrix;

namespace {

std::string errorOf(const std::string& path)
{
    try {
        readScreenOrder(path);
    } catch (const ScreenFileError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(ScreenReader, SavedScreenBitmapGivesTheOrderOfItsLevels)
{
    TempFolder folder;
    // 3 x 2 levels 40 255 40 / 0 90 40: 255 first, then 90, then the three 40s in
    // row-major order, then 0.
    const Image screen = grayImage(3, 2, { 40, 255, 40, 0, 90, 40 });
    writeBytes(folder / "screen.bmp", encodeBmp(screen));
    const TurnOnOrder order = readScreenOrder(folder / "screen.bmp");
    EXPECT_EQ(order.width, 3);
    EXPECT_EQ(order.height, 2);
    EXPECT_EQ(order.index, (std::vector<std::uint32_t> { 2, 0, 3, 5, 1, 4 }));
}

TEST(ScreenReader, NameDoesNotDecideTheKind)
{
    TempFolder folder;
    const Image screen = grayImage(2, 2, { 1, 2, 3, 4 });
    writeBytes(folder / "screen.png", encodeBmp(screen));
    EXPECT_EQ(readScreenOrder(folder / "screen.png").index, (std::vector<std::uint32_t> { 3, 2, 1, 0 }));
}

TEST(ScreenReader, RefusesWhatIsNoScreenWithItsReason)
{
    TempFolder folder;
    Image colour = grayImage(2, 1, { 7, 7 });
    colour.scanLine(0)[4] = 8;
    writeBytes(folder / "colour.bmp", encodeBmp(colour));
    std::vector<std::uint8_t> truncated = encodeBmp(grayImage(4, 4, std::vector<std::uint8_t>(16, 9)));
    truncated.resize(60);
    writeBytes(folder / "truncated.bmp", truncated);
    writeText(folder / "empty.bmp", "");
    writeText(folder / "text.bmp", "hello\n");
    std::filesystem::create_directory(folder / "folder.bmp");

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        { "missing.bmp", "No such file or directory" },
        { "folder.bmp", "Is a directory" },
        { "empty.bmp", "the file is empty" },
        { "text.bmp", "it is none of a saved screen bitmap, a gray PNG or PGM, or a turn-on sequence" },
        { "colour.bmp",
            "the bitmap is not a gray screen: the pixel at (1, 0) has differing blue, green and red" },
        { "truncated.bmp", "the pixel data is truncated" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = errorOf(folder / c.name);
        const std::string prefix = "Cannot read the screen '" + (folder / c.name) + "': ";
        ASSERT_EQ(message.substr(0, prefix.size()), prefix);
        EXPECT_EQ(message.substr(prefix.size()), c.reason);
    }
}
