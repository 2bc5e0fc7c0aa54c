#include "OutputFiles.h"

#include "AtomicFile.h"
#include "Errors.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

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

} // namespace

void checkOutputs(const std::vector<std::string>& paths)
{
    std::vector<std::filesystem::path> resolved;
    for (const std::string& path : paths) {
        if (path.empty())
            refuse(path, "the name is empty");
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            refuse(path, std::strerror(EISDIR));
        const std::filesystem::path folder = folderOf(path);
        if (::stat(folder.c_str(), &status) != 0)
            refuse(path, std::strerror(errno));
        if (!S_ISDIR(status.st_mode))
            refuse(path, std::strerror(ENOTDIR));
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            refuse(path, std::strerror(errno));

        std::error_code ignored;
        std::filesystem::path absolute = std::filesystem::weakly_canonical(path, ignored);
        if (absolute.empty())
            absolute = std::filesystem::absolute(path, ignored);
        for (const std::filesystem::path& earlier : resolved) {
            if (earlier == absolute)
                refuse(path, "another output of this run names the same file");
        }
        resolved.push_back(absolute);
    }
}

void writeOutputs(const std::vector<OutputFile>& files)
{
    std::string written;
    for (const OutputFile& file : files) {
        try {
            writeFileAtomically(file.path, file.bytes);
        } catch (const FileError& error) {
            if (written.empty())
                throw;
            throw FileError(std::string(error.what()) + " (written before the failure: " + written + ")");
        }
        written += (written.empty() ? "'" : ", '") + file.path + "'";
    }
}

} // namespace veltrix::cli
