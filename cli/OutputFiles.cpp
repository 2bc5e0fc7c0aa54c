#include "OutputFiles.h"

#include "AtomicFile.h"
#include "Errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace veltrix::cli {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& reason)
{
    throw FileError("Cannot save '" + path + "': " + reason);
}

std::filesystem::path folderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A short hidden name beside the output, unique to this process and output.
std::string stagingPathFor(const std::string& path, std::size_t index)
{
    const std::string name
        = ".veltrix-screen-" + std::to_string(::getpid()) + "-" + std::to_string(index) + ".part";
    return (folderOf(path) / name).string();
}

void removeFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        std::remove(path.c_str());
}

} // namespace

void checkOutputs(const std::vector<std::string>& paths)
{
    std::vector<std::filesystem::path> resolved;
    for (const std::string& path : paths) {
        if (path.empty())
            refuse(path, "the name is empty");
        struct stat status { };
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            refuse(path, std::strerror(EISDIR));
        const std::filesystem::path folder = folderOf(path);
        if (::stat(folder.c_str(), &status) != 0)
            refuse(path, std::strerror(errno));
        if (!S_ISDIR(status.st_mode))
            refuse(path, std::strerror(ENOTDIR));
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            refuse(path, std::strerror(errno));
        const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (nameMax > 0 && std::filesystem::path(path).filename().string().size() > std::size_t(nameMax))
            refuse(path, std::strerror(ENAMETOOLONG));

        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, ignored);
        for (const std::filesystem::path& earlier : resolved) {
            if (!absolute.empty() && earlier == absolute)
                refuse(path, "another output of this run names the same file");
        }
        resolved.push_back(absolute);
    }
}

void writeOutputs(const std::vector<OutputFile>& files)
{
    std::vector<std::string> staged;
    for (const OutputFile& file : files) {
        const std::string stagingPath = stagingPathFor(file.path, staged.size());
        try {
            writeFileAtomically(stagingPath, file.bytes);
        } catch (const FileError& error) {
            removeFiles(staged);
            // Name the output, not the staging file, with the writer's reason.
            const std::string message = error.what();
            const std::string stagingPrefix = "Cannot save '" + stagingPath + "': ";
            if (message.rfind(stagingPrefix, 0) == 0)
                refuse(file.path, message.substr(stagingPrefix.size()));
            refuse(file.path, message);
        }
        staged.push_back(stagingPath);
    }

    std::string replaced;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::rename(staged[i].c_str(), files[i].path.c_str()) != 0) {
            const int error = errno;
            removeFiles({ staged.begin() + std::ptrdiff_t(i), staged.end() });
            std::string reason = std::strerror(error);
            if (!replaced.empty())
                reason += " (already replaced: " + replaced + ")";
            refuse(files[i].path, reason);
        }
        replaced += (replaced.empty() ? "'" : ", '") + files[i].path + "'";
    }
}

} // namespace veltrix::cli
