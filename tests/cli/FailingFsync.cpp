// Loaded into veltrix-screen with LD_PRELOAD: every fsync fails with an I/O
// error, as it does on a disk that fails while the data is being flushed.

#include <cerrno>

extern "C" int fsync(int)
{
    errno = EIO;
    return -1;
}
