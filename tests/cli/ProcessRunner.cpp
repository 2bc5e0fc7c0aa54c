#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <stdexcept>

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    return { fds[0], fds[1] };
}

Pipe makeTerminal()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    return { master, slave };
}

// Reads both streams to their end; a pseudo-terminal reports EIO once the
// child has closed its side.
void drain(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = { { outFd, POLLIN, 0 }, { errFd, POLLIN, 0 } };
    std::string* sinks[2] = { &out, &err };
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, std::size_t(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ProcessResult runTool(const std::vector<std::string>& arguments, const RunSettings& settings)
{
    std::vector<std::string> argvStrings { VELTRIX_SCREEN_PATH };
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : argvStrings)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The environment is built before the fork: the child may only call
    // async-signal-safe functions.
    std::vector<std::string> environmentStrings;
    for (char** entry = environ; *entry; ++entry)
        environmentStrings.emplace_back(*entry);
    environmentStrings.insert(environmentStrings.end(), settings.environment.begin(), settings.environment.end());
    std::vector<char*> envp;
    for (std::string& entry : environmentStrings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    Pipe out = makePipe();
    int stdoutFile = -1;
    if (!settings.stdoutAppendsTo.empty()) {
        stdoutFile = ::open(settings.stdoutAppendsTo.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (stdoutFile < 0)
            throw std::runtime_error("cannot open " + settings.stdoutAppendsTo);
    }
    const Pipe err = settings.stderrIsTerminal ? makeTerminal() : makePipe();
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(devNull, 0);
        ::dup2(stdoutFile >= 0 ? stdoutFile : out.write, 1);
        ::dup2(err.write, 2);
        if (!settings.workingDirectory.empty() && ::chdir(settings.workingDirectory.c_str()) != 0)
            ::_exit(126);
        if (settings.addressSpaceLimit > 0) {
            const rlimit limit { rlim_t(settings.addressSpaceLimit), rlim_t(settings.addressSpaceLimit) };
            ::setrlimit(RLIMIT_AS, &limit);
        }
        if (settings.fileSizeLimit > 0) {
            struct sigaction ignore { };
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGXFSZ, &ignore, nullptr);
            const rlimit limit { rlim_t(settings.fileSizeLimit), rlim_t(settings.fileSizeLimit) };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(devNull);
    if (stdoutFile >= 0)
        ::close(stdoutFile);
    ::close(out.write);
    ::close(err.write);

    ProcessResult result;
    drain(out.read, err.read, result.out, result.err);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
