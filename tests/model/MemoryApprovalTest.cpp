#include "model/MemoryApproval.h"

#include "model/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// What an approval says, or "approved".
std::string verdict(
    const veltrix::PictureApproval& approve, std::int64_t width, std::int64_t height, std::int64_t fileBytes)
{
    try {
        approve(width, height, fileBytes);
    } catch (const veltrix::MemoryLimitError& error) {
        return std::string("memory: ") + error.what();
    } catch (const std::out_of_range& error) {
        return std::string("check: ") + error.what();
    }
    return "approved";
}

// The file's bytes first, then the size: the check before the memory, the
// refusals the reason alone for the caller to name the file.
TEST(MemoryApproval, RefusesTheFileOrTheSizeWithTheReasonAlone)
{
    const auto need = [](std::int64_t width, std::int64_t height, std::int64_t fileBytes) {
        return width * height * 3 + fileBytes;
    };
    const auto check = [](std::int64_t width, std::int64_t) {
        if (width > 100)
            throw std::out_of_range("too wide");
    };
    const veltrix::PictureApproval approve
        = veltrix::memoryApproval(1000, "screen", need, " for the report", check, " (raise it)");
    struct Case {
        std::int64_t width;
        std::int64_t height;
        std::int64_t fileBytes;
        std::string verdict;
    };
    const Case cases[] = {
        { 0, 0, 1000, "approved" },
        { 0, 0, 1001,
            "memory: the file needs 1001 bytes of memory, more than the limit of 1000 bytes (raise it)" },
        { 10, 10, 700, "approved" },
        { 10, 10, 701,
            "memory: a screen of 10 x 10 pixels for the report needs 1001 bytes of memory, more than the "
            "limit "
            "of 1000 bytes (raise it)" },
        { 101, 1, 0, "check: too wide" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.fileBytes));
        EXPECT_EQ(verdict(approve, c.width, c.height, c.fileBytes), c.verdict);
    }
}

// A reader's own need plus what it holds while decoding, saturating rather
// than wrapping, so that a huge sum is refused like any other.
TEST(MemoryApproval, WithHeldBytesAddsWhatTheReaderHolds)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const veltrix::MemoryNeed need
        = veltrix::withHeldBytes([](std::int64_t width, std::int64_t height) { return width * height * 4; });
    EXPECT_EQ(need(10, 20, 0), 800);
    EXPECT_EQ(need(10, 20, 123), 923);
    EXPECT_EQ(need(10, 20, kMax - 100), kMax);
    EXPECT_EQ(need(10, 20, kMax), kMax);

    const veltrix::PictureApproval approve = veltrix::memoryApproval(1000, "picture", need);
    EXPECT_EQ(verdict(approve, 10, 20, 200), "approved");
    EXPECT_EQ(verdict(approve, 10, 20, 201),
        "memory: a picture of 10 x 20 pixels needs 1001 bytes of memory, more than the limit of 1000 bytes");
    EXPECT_NE(verdict(approve, 10, 20, kMax), "approved");
}

} // namespace
