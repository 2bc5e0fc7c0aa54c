#pragma once

#include <string>

namespace veltrix {

// Where a save really goes, decided from the path before anything is written.
//
//   File        a regular file, new or existing, or anything that is not there
//               yet. Symbolic links are followed to the file they name, also
//               a dangling one to the file it would create, so the links stay.
//               Written to a temporary file beside it and renamed over it.
//   Device      a character or block device, a FIFO or a socket (/dev/null, a
//               named pipe, a terminal). Opened and written straight.
//   Descriptor  an open descriptor named by /dev/stdout, /dev/stderr,
//               /dev/fd/N or /proc/self/fd/N (or the command line's "-"):
//               written straight at the descriptor's own position, so a
//               shell's redirection or pipe gets the bytes.
struct SaveTarget {
    enum class Kind { File, Device, Descriptor };

    Kind kind = Kind::File;
    std::string shownPath; // the path as the user gave it, for messages
    std::string path; // File and Device: the resolved path written
    int descriptor = -1; // Descriptor only
    // Equal for two targets that write the same file, however spelled: the
    // real folder and the name for a file (whether it exists or not), the
    // real path of a device, the number of a descriptor.
    std::string identity;

    bool writesStraight() const { return kind != Kind::File; }
};

// Resolves path. Throws FileError "Cannot save '<path>': <reason>" only for
// a link that cannot be followed (a loop, an unreadable link); everything
// else is left to checkSaveTarget.
SaveTarget resolveSaveTarget(const std::string& path);

// The standard output, shown in messages as shownAs.
SaveTarget standardOutputTarget(const std::string& shownAs);

// Refuses, before any work, what the save would refuse: a folder, a missing or
// unwritable folder, a name too long for its folder, an existing file or
// device that cannot be written, a descriptor that is closed or read-only.
// Throws FileError "Cannot save '<shown path>': <reason>".
void checkSaveTarget(const SaveTarget& target);

// The folder part of a path ("." for a bare name, "/" at the root) and the
// name after its last slash.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

} // namespace veltrix
