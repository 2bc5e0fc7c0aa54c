#include "ScreenReader.h"

#include "BmpReader.h"
#include "Errors.h"
#include "ExportErrors.h"
#include "PgmReader.h"
#include "PngReader.h"
#include "TurnOnSequence.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrix {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& reason)
{
    throw ScreenFileError("Cannot read the screen '" + path + "': " + reason);
}

// The reason of a message that names the file as "Cannot open '<path>': <reason>".
std::string reasonOf(const std::string& message, const std::string& path)
{
    const std::string prefix = "Cannot open '" + path + "': ";
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

TurnOnOrder readScreenBitmap(const std::string& path, const PictureApproval& approve)
{
    Image screen;
    try {
        loadBmpFile(path, screen, approve);
    } catch (const BitmapError& error) {
        refuse(path, reasonOf(error.what(), path));
    }
    if (screen.isEmpty())
        refuse(path, "the bitmap has no pixels");
    if (std::int64_t { screen.width() } * screen.height() > kMaxOrderPixels)
        refuse(path, "the bitmap is larger than a screen can be");
    for (int y = 0; y < screen.height(); ++y) {
        const std::uint8_t* pixel = screen.scanLine(y);
        for (int x = 0; x < screen.width(); ++x, pixel += 3)
            if (pixel[0] != pixel[1] || pixel[0] != pixel[2])
                refuse(path,
                    "the bitmap is not a gray screen: the pixel at (" + std::to_string(x) + ", "
                        + std::to_string(y) + ") has differing blue, green and red");
    }
    return turnOnOrderFromLevels(screen);
}

// The first bytes of the file, which tell its kind.
std::string readHead(const std::string& path, std::size_t length)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        refuse(path, std::strerror(errno));
    std::string head(length, '\0');
    std::size_t got = 0;
    int error = 0;
    struct stat status { };
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        error = EISDIR;
    while (error == 0 && got < length) {
        const ssize_t read = ::read(fd, head.data() + got, length - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            error = errno;
        if (read <= 0)
            break;
        got += std::size_t(read);
    }
    ::close(fd);
    if (error != 0)
        refuse(path, std::strerror(error));
    head.resize(got);
    return head;
}

// Gray samples of a PNG or PGM: 16-bit ones are the turn-on indexes, 8-bit
// ones levels like a saved screen's.
template <typename Reader>
TurnOnOrder readGraySamples(const std::string& path, Reader& reader, bool sixteenBit, std::int64_t heldBytes,
    const PictureApproval& approve)
{
    if (approve)
        approve(reader.width(), reader.height(), heldBytes);
    const std::size_t width = std::size_t(reader.width());
    std::vector<std::uint16_t> row(width);
    std::vector<std::uint64_t> samples;
    samples.reserve(width * std::size_t(reader.height()));
    for (int y = 0; y < reader.height(); ++y) {
        reader.readRow(row);
        samples.insert(samples.end(), row.begin(), row.end());
    }
    if (!sixteenBit)
        return turnOnOrderFromKeys(reader.width(), reader.height(), samples);
    TurnOnOrder order { reader.width(), reader.height(), { samples.begin(), samples.end() } };
    try {
        checkTurnOnOrder(order);
    } catch (const std::invalid_argument& error) {
        std::string reason = error.what();
        reason.front() = char(std::tolower(reason.front()));
        refuse(path, "its 16-bit samples must be a turn-on order, but " + reason);
    }
    return order;
}

TurnOnOrder readOrderPng(const std::string& path, const PictureApproval& approve)
{
    PngReader reader(path);
    if (reader.channels() != 1)
        refuse(path, "the PNG is in colour, a screen is gray");
    return readGraySamples(path, reader, reader.bitDepth() == 16, reader.wholePictureBytes(), approve);
}

TurnOnOrder readOrderPgm(const std::string& path, const PictureApproval& approve)
{
    PgmReader reader(path);
    return readGraySamples(path, reader, reader.maxValue() > 255, 0, approve);
}

} // namespace

std::int64_t screenReadBytes(std::int64_t width, std::int64_t height)
{
    constexpr std::int64_t kBytesPerPixel = 24;
    if (width <= 0 || height <= 0)
        return 0;
    if (width > std::numeric_limits<std::int64_t>::max() / kBytesPerPixel / height)
        return std::numeric_limits<std::int64_t>::max();
    return width * height * kBytesPerPixel;
}

TurnOnOrder readScreenOrder(const std::string& path, const PictureApproval& approve)
{
    const std::string head = readHead(path, 8);
    try {
        if (head.starts_with("BM"))
            return readScreenBitmap(path, approve);
        if (head.starts_with("\x89PNG\r\n\x1a\n"))
            return readOrderPng(path, approve);
        if (head.starts_with("P5"))
            return readOrderPgm(path, approve);
        if (looksLikeTurnOnSequence(head))
            return readTurnOnSequence(path, approve);
    } catch (const FormatError& error) {
        refuse(path, error.what());
    } catch (const std::bad_alloc&) {
        refuse(path, "there is not enough memory for the screen");
    }
    if (head.empty())
        refuse(path, "the file is empty");
    refuse(path, "it is none of a saved screen bitmap, a gray PNG or PGM, or a turn-on sequence");
}

} // namespace veltrix
