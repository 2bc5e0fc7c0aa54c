#include "Options.h"

#include "CliErrors.h"
#include "Errors.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <limits>
#include <vector>

namespace veltrix::cli {

namespace {

// -m takes plain decimal: an optional sign and digits, nothing else, within 32 bits.
std::int32_t parseMatrixSize(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw ConvertError("Invalid matrix size '" + text + "': give a whole number such as 8");
    if (value < 0)
        throw ConvertError("Invalid matrix size '" + text + "': it must be 0 or more");
    return value;
}

const std::string kMemorySizeAdvice = "give a whole number with K, M, G or T, such as 512M or 8G";

std::string describeExtra(const std::string& argument)
{
    if (argument.size() > 1 && argument.front() == '-')
        return "unknown option '" + argument + "'";
    return "unexpected argument '" + argument + "'";
}

// --dpi takes a positive decimal number such as 600 or 2540.
double parseDpi(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (first == last || error != std::errc() || end != last || !(value > 0.0) || !std::isfinite(value))
        throw UsageError(
            "invalid --dpi '" + text + "': give the printer's resolution, a number above 0 such as 600");
    return value;
}

// veltrix-screen report SCREEN REPORT [--tsv FILE] [--dpi N]
Options parseReportOptions(int argc, const char* const* argv)
{
    Options options;
    options.mode = Options::Mode::Report;
    std::vector<std::string> tsvPaths;
    std::vector<std::string> dpiTexts;
    std::vector<std::string> positionals;
    bool help = false;
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", help);
    CLI::Option* tsvOption = app.add_option("--tsv", tsvPaths)->type_name("FILE");
    CLI::Option* dpiOption = app.add_option("--dpi", dpiTexts)->type_name("N");
    for (CLI::Option* single : { tsvOption, dpiOption })
        single->allow_extra_args(false);
    app.add_option("SCREEN REPORT", positionals);
    try {
        app.parse(argc - 1, const_cast<char**>(argv + 1)); // after the word "report"
    } catch (const CLI::ArgumentMismatch& error) {
        const std::string message = error.what();
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos && message.ends_with(" missing"))
            throw UsageError("option " + message.substr(0, colon) + " needs a value");
        throw UsageError(message);
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    if (help) {
        options.mode = Options::Mode::Help;
        return options;
    }
    if (!app.remaining().empty())
        throw UsageError(describeExtra(app.remaining().front()));
    for (CLI::Option* single : { tsvOption, dpiOption })
        if (single->count() > 1)
            throw UsageError("option " + single->get_name() + " given more than once");
    if (positionals.empty())
        throw UsageError("report: missing SCREEN");
    if (positionals.size() < 2)
        throw UsageError("report: missing REPORT (a .pdf or .png file)");
    if (positionals.size() > 2)
        throw UsageError(describeExtra(positionals[2]));
    options.screenPath = positionals[0];
    options.reportPath = positionals[1];
    std::string ending
        = options.reportPath.size() >= 4 ? options.reportPath.substr(options.reportPath.size() - 4) : "";
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".pdf" && ending != ".png")
        throw UsageError("report: REPORT must end in .pdf or .png, not '" + options.reportPath + "'");
    if (!tsvPaths.empty())
        options.tsvPath = tsvPaths.front();
    if (!dpiTexts.empty())
        options.dpi = parseDpi(dpiTexts.front());
    return options;
}

} // namespace

std::int64_t parseMemorySize(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    int shift = 0;
    if (end != last && end + 1 == last) {
        const char suffix = char(*end | 0x20); // lower case
        shift = suffix == 'k' ? 10 : suffix == 'm' ? 20 : suffix == 'g' ? 30 : suffix == 't' ? 40 : -1;
    }
    if (first == last || error != std::errc() || (end != last && shift <= 0) || value < 0)
        throw ConvertError("Invalid memory size '" + text + "': " + kMemorySizeAdvice);
    if (value > (std::numeric_limits<std::int64_t>::max() >> shift))
        throw ConvertError("Invalid memory size '" + text + "': it exceeds what 64 bits can count");
    return value << shift;
}

const char* usageLine()
{
    return "usage: veltrix-screen [-m N] [--ranks FILE] [--png FILE] [--quiet] SEED.bmp OUT.bmp\n"
           "       veltrix-screen --info [-m N] SEED.bmp\n"
           "       veltrix-screen report SCREEN REPORT [--tsv FILE] [--dpi N]\n"
           "       veltrix-screen --help | --version\n";
}

const char* helpText()
{
    return "usage: veltrix-screen [-m N] [--ranks FILE] [--png FILE] [--quiet] SEED.bmp OUT.bmp\n"
           "       veltrix-screen --info [-m N] SEED.bmp\n"
           "       veltrix-screen report SCREEN REPORT [--tsv FILE] [--dpi N]\n"
           "       veltrix-screen --help | --version\n"
           "\n"
           "Makes a halftone screen from the black-and-white seed bitmap SEED.bmp and\n"
           "saves it as the 24-bit bitmap OUT.bmp, byte for byte what the window saves.\n"
           "Prints the largest rank. Nothing is written unless the whole run succeeds.\n"
           "\n"
           "  -m N          matrix size: each density window is 2N+1 pixels wide (default 8)\n"
           "  --ranks FILE  also write the ranks before scaling as a binary PGM (P5)\n"
           "  --png FILE    also write the screen as an 8-bit grayscale PNG\n"
           "  --quiet       no progress line on the terminal\n"
           "  --max-memory SIZE\n"
           "                the most memory the run may take, such as 512M or 8G (suffixes\n"
           "                K, M, G, T: powers of 1024); by default the smaller of 4G and\n"
           "                the memory available. A larger run is refused before it starts\n"
           "  --info        print the seed's size, black share and white count, make nothing;\n"
           "                with -m, also check that the picture can take that matrix size\n"
           "  -h, --help    show this help\n"
           "  --version     show the version\n"
           "\n"
           "An output named - goes to the standard output (the rank line then goes to\n"
           "stderr); devices and pipes are written straight, links are saved through.\n"
           "\n"
           "report: measures the screen SCREEN (a screen bitmap OUT.bmp as saved above)\n"
           "at every gray level 1 to 254 and writes a one-sheet report, REPORT.pdf or\n"
           "REPORT.png: patterns, power spectra, a halftoned ramp and charts of tone,\n"
           "spectral peak, radially averaged spectrum, anisotropy, dots and holes.\n"
           "At gray level k of 255 the first ceil(k N / 255) of the N pixels in turn-on\n"
           "order are white; the brightest pixels of the screen turn on first.\n"
           "  --tsv FILE    also write the measures of every level as tab-separated text\n"
           "  --dpi N       the printer's resolution: the peak also in lines per inch\n"
           "\n"
           "Exit status: 0 done, 1 error, 2 bad command line.\n";
}

Options parseOptions(int argc, const char* const* argv)
{
    if (argc >= 2 && std::string_view(argv[1]) == "report")
        return parseReportOptions(argc, argv);
    Options options;
    bool info = false;
    bool help = false;
    bool version = false;
    // Lists, so that an option given twice is reported below rather than by CLI11.
    std::vector<std::string> matrixTexts;
    std::vector<std::string> ranksPaths;
    std::vector<std::string> pngPaths;
    std::vector<std::string> memoryTexts;
    std::vector<std::string> positionals;

    CLI::App app;
    app.set_help_flag(); // --help has its own short text, printed by main()
    app.allow_extras(); // leftovers are reported below in plain words
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    CLI::Option* matrixOption = app.add_option("-m", matrixTexts)->type_name("N");
    app.add_flag("--info", info);
    CLI::Option* ranksOption = app.add_option("--ranks", ranksPaths)->type_name("FILE");
    CLI::Option* pngOption = app.add_option("--png", pngPaths)->type_name("FILE");
    CLI::Option* memoryOption = app.add_option("--max-memory", memoryTexts)->type_name("SIZE");
    for (CLI::Option* single : { matrixOption, ranksOption, pngOption, memoryOption })
        single->allow_extra_args(false); // one value per occurrence
    app.add_flag("--quiet", options.quiet);
    app.add_option("SEED.bmp OUT.bmp", positionals);

    try {
        app.parse(argc, const_cast<char**>(argv)); // CLI11 takes char** but never writes through it
    } catch (const CLI::ArgumentMismatch& error) {
        // CLI11 says "<option>: 1 required N missing" for an option at the end without its value.
        const std::string message = error.what();
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos && message.ends_with(" missing"))
            throw UsageError("option " + message.substr(0, colon) + " needs a value");
        throw UsageError(message);
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    if (help) {
        options.mode = Options::Mode::Help;
        return options;
    }
    if (version) {
        options.mode = Options::Mode::Version;
        return options;
    }
    if (!app.remaining().empty())
        throw UsageError(describeExtra(app.remaining().front()));
    for (CLI::Option* single : { matrixOption, ranksOption, pngOption, memoryOption }) {
        if (single->count() > 1)
            throw UsageError("option " + single->get_name() + " given more than once");
    }

    options.mode = info ? Options::Mode::Info : Options::Mode::Screen;
    const std::size_t wanted = info ? 1 : 2;
    if (positionals.empty())
        throw UsageError("missing SEED.bmp");
    if (info && (positionals.size() > 1 || ranksOption->count() > 0 || pngOption->count() > 0))
        throw UsageError("--info makes nothing: it takes no OUT.bmp, --ranks or --png");
    if (positionals.size() < wanted)
        throw UsageError("missing OUT.bmp");
    if (positionals.size() > wanted)
        throw UsageError(describeExtra(positionals[wanted]));

    options.seedPath = positionals[0];
    if (!info)
        options.outPath = positionals[1];
    if (!ranksPaths.empty())
        options.ranksPath = ranksPaths.front();
    if (!pngPaths.empty())
        options.pngPath = pngPaths.front();
    if (!matrixTexts.empty()) {
        options.matrixSize = parseMatrixSize(matrixTexts.front());
        options.matrixSizeGiven = true;
    }
    if (!memoryTexts.empty())
        options.memoryLimit = parseMemorySize(memoryTexts.front());
    return options;
}

} // namespace veltrix::cli
