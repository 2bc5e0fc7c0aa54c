#include "Errors.h"
#include "MemoryLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

TEST(MemoryLimit, SizesReadAsTheyAreRoundedTheSafeWay)
{
    struct Case {
        std::int64_t bytes;
        bool roundUp;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "0 bytes"},
        {1, false, "1 byte"},
        {1023, true, "1023 bytes"},
        {kKiB, true, "1 KiB"},
        {kKiB + kKiB / 2, false, "1.5 KiB"},
        {4 * kGiB, true, "4 GiB"},
        {4 * kGiB + 1, true, "4.1 GiB"},  // a need just above 4 GiB never reads as 4 GiB
        {4 * kGiB - 1, false, "3.9 GiB"}, // nor a limit just below it
        {std::int64_t{3000} << 20, false, "2.9 GiB"},
        {std::int64_t{5} << 40, false, "5 TiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(veltrix::formatBytes(c.bytes, c.roundUp), c.text);
    }
}

TEST(MemoryLimit, RefusesOnlyAboveTheLimit)
{
    EXPECT_NO_THROW(veltrix::requireMemory(kGiB, kGiB, "A job"));
    try {
        veltrix::requireMemory(kGiB + 1, kGiB, "A job", " (raise it)");
        ADD_FAILURE() << "not refused";
    } catch (const veltrix::MemoryLimitError& error) {
        EXPECT_STREQ(error.what(), "A job needs 1.1 GiB of memory, more than the limit of 1 GiB (raise it)");
    }
}

TEST(MemoryLimit, DefaultIsTheSmallerOfFourGibibytesAndWhatIsAvailable)
{
    const std::int64_t available = veltrix::availableMemory();
    EXPECT_GT(available, 0);
    const std::int64_t limit = veltrix::defaultMemoryLimit();
    EXPECT_LE(limit, 4 * kGiB);
    // Both read the memory available at their own moment: allow for drift.
    EXPECT_TRUE(limit == 4 * kGiB || limit <= available + 64 * kKiB * kKiB);
}

} // namespace
