#include "ScreenReader.h"

#include "BmpReader.h"
#include "Errors.h"
#include "ExportErrors.h"

#include <cerrno>
#include <cstring>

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

TurnOnOrder readScreenBitmap(const std::string& path)
{
    Image screen;
    try {
        loadBmpFile(path, screen);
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

} // namespace

TurnOnOrder readScreenOrder(const std::string& path)
{
    const std::string head = readHead(path, 8);
    if (head.starts_with("BM"))
        return readScreenBitmap(path);
    if (head.empty())
        refuse(path, "the file is empty");
    refuse(path, "it is not a saved screen bitmap");
}

} // namespace veltrix
