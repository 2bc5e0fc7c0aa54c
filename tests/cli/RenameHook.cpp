// Loaded into veltrix-screen with LD_PRELOAD: just before the first rename,
// when every output is staged and none renamed (or before rename number N,
// for "<what> N"), does what VELTRIX_BEFORE_RENAME says:
//   "folder"     makes a folder holding one file at the rename's target, so
//                that the rename fails (EISDIR);
//   a number     raises that signal.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <csignal>
#include <dlfcn.h>
#include <sys/stat.h>

extern "C" int rename(const char* from, const char* to)
{
    static const auto realRename
        = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    static int renames = 0;
    const char* what = std::getenv("VELTRIX_BEFORE_RENAME");
    const char* number = what ? std::strchr(what, ' ') : nullptr;
    if (what && ++renames == (number ? std::atoi(number + 1) : 1)) {
        if (std::strncmp(what, "folder", 6) == 0) {
            ::mkdir(to, 0777);
            if (std::FILE* inside = std::fopen((std::string(to) + "/inside").c_str(), "w"))
                std::fclose(inside);
        } else {
            std::raise(std::atoi(what));
        }
    }
    return realRename(from, to);
}
