#include "AtomicFile.h"

#include "Errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrix {

namespace {

class SaveFailure {
public:
    explicit SaveFailure(int error)
        : error(error)
    {
    }
    int error;
};

void check(bool ok)
{
    if (!ok)
        throw SaveFailure(errno);
}

// Splits path into its folder ("." when none is given) and its last part.
void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new, unique file ".<name>.XXXXXX" in folder. Like a plain create,
// and unlike mkstemp, the file gets 0666 less the umask.
int createTemporary(const std::string& folder, const std::string& name, std::string& temporaryPath)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, sizeof letters - 2);
    // Kept short of the usual 255-byte limit on a name.
    const std::string stem = folder + "/." + name.substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = stem;
        for (int i = 0; i < 6; ++i)
            temporaryPath += letters[pick(random)];
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    temporaryPath.clear();
    throw SaveFailure(errno);
}

void writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        check(written > 0);
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; a folder that cannot be synced does not
// undo a save that has already happened.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A symbolic link is saved through, as a plain create would: the file it
// names is replaced and the link stays. A dangling link is replaced itself.
std::string resolveLink(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

} // namespace

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::string target = resolveLink(path);
    std::string folder;
    std::string name;
    splitPath(target, folder, name);
    std::string temporaryPath;
    int fd = -1;
    try {
        struct stat existing {};
        const bool exists = ::stat(target.c_str(), &existing) == 0;
        if (name.empty() || (exists && S_ISDIR(existing.st_mode)))
            throw SaveFailure(EISDIR);
        // Refuse what a plain create would refuse, such as a read-only file.
        check(!exists || ::access(target.c_str(), W_OK) == 0);
        fd = createTemporary(folder, name, temporaryPath);
        // A replaced file keeps its permissions.
        if (exists && S_ISREG(existing.st_mode))
            check(::fchmod(fd, existing.st_mode & 07777) == 0);
        writeAll(fd, bytes);
        check(::fsync(fd) == 0);
        const int closed = ::close(fd);
        fd = -1;
        check(closed == 0);
        check(::rename(temporaryPath.c_str(), target.c_str()) == 0);
    } catch (const SaveFailure& failure) {
        if (fd >= 0)
            ::close(fd);
        if (!temporaryPath.empty())
            ::unlink(temporaryPath.c_str());
        throw FileError("Cannot save '" + path + "': " + std::strerror(failure.error));
    }
    syncFolder(folder);
}

} // namespace veltrix
