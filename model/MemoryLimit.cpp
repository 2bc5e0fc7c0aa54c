#include "MemoryLimit.h"

#include "Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace veltrix {

namespace {

// "MemAvailable:   123456 kB"; -1 when the file or the line is missing.
std::int64_t memAvailable()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::int64_t kilobytes = 0;
    std::string unit;
    while (in >> key >> kilobytes) {
        std::getline(in, unit);
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return -1;
}

// One number from a file of the cgroup v2 hierarchy; -1 for "max" or none.
std::int64_t cgroupNumber(const std::string& file)
{
    std::ifstream in(file);
    std::int64_t value = -1;
    if (!(in >> value))
        return -1;
    return value;
}

// What the process's control group still allows; -1 without a limit.
std::int64_t cgroupRoom()
{
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("0::", 0) != 0)
            continue;
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        const std::int64_t most = cgroupNumber(folder + "/memory.max");
        const std::int64_t used = cgroupNumber(folder + "/memory.current");
        if (most < 0 || used < 0)
            return -1;
        return std::max<std::int64_t>(0, most - used);
    }
    return -1;
}

} // namespace

std::int64_t availableMemory()
{
    std::int64_t available = memAvailable();
    if (available < 0) {
        const long pages = ::sysconf(_SC_AVPHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        available = pages > 0 && pageSize > 0 ? std::int64_t { pages } * pageSize : kDefaultMemoryCeiling;
    }
    const std::int64_t room = cgroupRoom();
    return room >= 0 ? std::min(available, room) : available;
}

std::int64_t defaultMemoryLimit()
{
    return std::min(kDefaultMemoryCeiling, availableMemory());
}

std::string formatBytes(std::int64_t bytes, bool roundUp)
{
    static const char* const units[] = { "KiB", "MiB", "GiB", "TiB", "PiB", "EiB" };
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    int unit = 0;
    long double value = static_cast<long double>(bytes) / 1024;
    while (value >= 1024 && unit < 5) {
        value /= 1024;
        ++unit;
    }
    // Whole units as they are; otherwise one decimal, rounded the way asked.
    const long double tenths = roundUp ? std::ceil(value * 10) : std::floor(value * 10);
    char text[32];
    if (tenths == std::floor(value) * 10 && value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0Lf %s", value, units[unit]);
    else
        std::snprintf(text, sizeof text, "%.1Lf %s", tenths / 10, units[unit]);
    return text;
}

void requireMemory(std::int64_t bytes, std::int64_t limit, const std::string& what, const std::string& advice)
{
    if (bytes <= limit)
        return;
    throw MemoryLimitError(what + " needs " + formatBytes(bytes, true) + " of memory, more than the limit of "
        + formatBytes(limit) + advice);
}

} // namespace veltrix
