// veltrix-screen: the screens of the veltrix window, from the command line.

#include "CliErrors.h"
#include "Commands.h"
#include "Halftoning.h"
#include "Options.h"
#include "ScreenExports.h"
#include "ReportCommand.h"
#include "SeedCommand.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <new>
#include <string>

namespace {

// Errors are one line on stderr, whatever the message holds (a path may
// contain a line break).
void printError(const std::string& reason)
{
    std::string line = reason;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "veltrix-screen: " << line << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    using veltrix::cli::Options;
    // Past a file size limit, let the write fail with an error (and the
    // temporary file be removed) instead of being killed half way.
    ::signal(SIGXFSZ, SIG_IGN);
    if (argc > 1 && std::string(argv[1]) == "seed")
        return veltrix::cli::runSeedCommand({ argv + 2, argv + argc }, std::cout, std::cerr);
    try {
        const Options options = veltrix::cli::parseOptions(argc, argv);
        switch (options.mode) {
        case Options::Mode::Help:
            std::cout << veltrix::cli::helpText();
            break;
        case Options::Mode::Version:
            std::cout << "veltrix-screen " VELTRIX_VERSION "\n";
            break;
        case Options::Mode::Info:
            veltrix::cli::runInfo(options, std::cout);
            break;
        case Options::Mode::Report:
            veltrix::cli::runReport(options);
            break;
        case Options::Mode::Halftone:
            veltrix::cli::runHalftone(options);
            break;
        case Options::Mode::Export:
            veltrix::cli::runExport(options);
            break;
        case Options::Mode::Screen: {
            const bool showProgress = !options.quiet && ::isatty(STDERR_FILENO) == 1;
            veltrix::cli::runScreen(options, std::cout, showProgress ? &std::cerr : nullptr);
            break;
        }
        }
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("Cannot write to standard output");
        return 0;
    } catch (const veltrix::cli::UsageError& error) {
        printError(error.what());
        std::cerr << veltrix::cli::usageLine();
        return 2;
    } catch (const std::bad_alloc&) {
        printError("Not enough memory");
        return 1;
    } catch (const std::exception& error) {
        printError(error.what());
        return 1;
    }
}
