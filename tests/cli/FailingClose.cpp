// Loaded into veltrix-screen with LD_PRELOAD: closing a regular file opened
// for writing fails with an I/O error, as it can on a network file system
// that reports a failed write only then. The descriptor is closed all the
// same, as Linux does.

#include <cerrno>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

extern "C" int close(int fd)
{
    static const auto realClose = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "close"));
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat status { };
    const bool writtenFile = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && ::fstat(fd, &status) == 0
        && S_ISREG(status.st_mode);
    const int closed = realClose(fd);
    if (!writtenFile || closed != 0)
        return closed;
    errno = EIO;
    return -1;
}
