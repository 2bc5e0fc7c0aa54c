#include "Options.h"

#include "CliErrors.h"
#include "Errors.h"
#include "ThresholdMapXml.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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

// Runs CLI11 over the arguments; its complaints become UsageErrors in plain words.
void parseArguments(CLI::App& app, int argc, const char* const* argv)
{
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
    std::vector<std::string> memoryTexts;
    std::vector<std::string> positionals;
    bool help = false;
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", help);
    CLI::Option* tsvOption = app.add_option("--tsv", tsvPaths)->type_name("FILE");
    CLI::Option* dpiOption = app.add_option("--dpi", dpiTexts)->type_name("N");
    CLI::Option* memoryOption = app.add_option("--max-memory", memoryTexts)->type_name("SIZE");
    for (CLI::Option* single : { tsvOption, dpiOption, memoryOption })
        single->allow_extra_args(false);
    app.add_option("SCREEN REPORT", positionals);
    parseArguments(app, argc - 1, argv + 1); // after the word "report"
    if (help) {
        options.mode = Options::Mode::Help;
        return options;
    }
    if (!app.remaining().empty())
        throw UsageError(describeExtra(app.remaining().front()));
    for (CLI::Option* single : { tsvOption, dpiOption, memoryOption })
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
    if (!memoryTexts.empty())
        options.memoryLimit = parseMemorySize(memoryTexts.front());
    return options;
}

// The name's extension in lower case, with its dot ("" if none).
std::string extensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// The halftone command: exactly SCREEN PICTURE OUT, and none of the options
// that make a screen.
void parseHalftone(Options& options, const std::vector<std::string>& positionals,
    const std::vector<const CLI::Option*>& screenOptions)
{
    for (const CLI::Option* option : screenOptions)
        if (option->count() > 0)
            throw UsageError("halftone makes no screen: it takes no " + option->get_name());
    static const char* const missing[] = { "", "SCREEN, PICTURE and OUT", "PICTURE and OUT", "OUT" };
    if (positionals.size() < 4)
        throw UsageError(std::string("missing ") + missing[positionals.size()]);
    if (positionals.size() > 4)
        throw UsageError(describeExtra(positionals[4]));
    options.mode = Options::Mode::Halftone;
    options.screenPath = positionals[1];
    options.picturePath = positionals[2];
    options.outPath = positionals[3];
    // A name without an extension ("-", a device, a pipe) gets PNG.
    const std::string extension = extensionOf(options.outPath);
    if (!extension.empty() && extension != ".png" && extension != ".pbm")
        throw UsageError("halftone writes OUT as .png or .pbm, not '" + options.outPath + "'");
}

// The export command: exactly SCREEN, at least one export, and none of the
// options that make a screen.
void parseExport(Options& options, const std::vector<std::string>& positionals,
    const std::vector<const CLI::Option*>& screenOptions)
{
    for (const CLI::Option* option : screenOptions)
        if (option->count() > 0)
            throw UsageError("export makes no screen: it takes no " + option->get_name());
    if (positionals.size() < 2)
        throw UsageError("missing SCREEN");
    if (positionals.size() > 2)
        throw UsageError(describeExtra(positionals[2]));
    if (!options.orderPath && !options.psPath && !options.ps16Path && !options.imPath && !options.cHeaderPath
        && !options.jsonPath)
        throw UsageError("export needs at least one of --order, --ps, --ps16, --im, --c and --json");
    options.mode = Options::Mode::Export;
    options.screenPath = positionals[1];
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
           "       veltrix-screen halftone SCREEN PICTURE OUT\n"
           "       veltrix-screen export SCREEN EXPORT...\n"
           "       veltrix-screen --help | --version\n";
}

const char* helpText()
{
    return "usage: veltrix-screen [-m N] [--ranks FILE] [--png FILE] [--quiet] SEED.bmp OUT.bmp\n"
           "       veltrix-screen --info [-m N] SEED.bmp\n"
           "       veltrix-screen report SCREEN REPORT [--tsv FILE] [--dpi N]\n"
           "       veltrix-screen halftone SCREEN PICTURE OUT\n"
           "       veltrix-screen export SCREEN EXPORT...\n"
           "       veltrix-screen --help | --version\n"
           "\n"
           "Makes a halftone screen from the black-and-white seed bitmap SEED.bmp and\n"
           "saves it as the 24-bit bitmap OUT.bmp, byte for byte what the window saves.\n"
           "Prints the largest rank. Nothing is written unless the whole run succeeds.\n"
           "\n"
           "  -m N          matrix size: each density window is 2N+1 pixels wide (default 8)\n"
           "  --ranks FILE  also write the ranks before scaling: a binary PGM (P5) up to\n"
           "                65535, or, for a name ending in .tif or .tiff, a 32-bit TIFF\n"
           "  --png FILE    also write the screen as an 8-bit grayscale PNG\n"
           "  --quiet       no progress line on the terminal\n"
           "  --max-memory SIZE\n"
           "                the most memory the run may take, such as 512M or 8G (suffixes\n"
           "                K, M, G, T: powers of 1024); by default the smaller of 4G and\n"
           "                the memory available. A larger run is refused before it starts.\n"
           "                report, halftone and export take it too\n"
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
           "Exports (EXPORT): options of the first form, or of export SCREEN for a screen\n"
           "made before (SCREEN as halftone takes it). All come from the turn-on order:\n"
           "as gray rises from black, the pixel with the highest rank turns white first;\n"
           "its turn-on index i is the number of pixels ranked higher, ties in row-major\n"
           "order, 0 .. N-1 for N = W x H. Tone rule: at gray k/255 exactly ceil(k N / 255)\n"
           "pixels are white, the first in turn-on order; as thresholds,\n"
           "T = 1 + floor(255 i / N), white where gray >= T/255. 16-bit exports: the same\n"
           "with 65535. (OUT.bmp holds levels the other way round: the whitest pixel has\n"
           "level 255.)\n"
           "  --order FILE  the turn-on order: .png or .pgm, 16-bit samples holding i (up to\n"
           "                65536 pixels), or .tos, one \"x<TAB>y\" line per pixel in turn-on\n"
           "                order after \"# W=.. H=..\" (any size)\n"
           "  --ps FILE     PostScript that installs the screen with sethalftone:\n"
           "                HalftoneType 3 up to 65535 pixels, else 6; 8-bit thresholds\n"
           "  --ps16 FILE   the same with HalftoneType 16 and 16-bit thresholds\n"
           "  --im FILE     ImageMagick threshold maps NAME_8 and NAME_full; name the file\n"
           "                thresholds.xml, put its folder in MAGICK_CONFIGURE_PATH and run\n"
           "                convert IN -ordered-dither NAME_8 OUT\n"
           "  --im-name NAME  the maps' NAME (default veltrix)\n"
           "  --c FILE      a C header with uint8_t and uint16_t threshold arrays\n"
           "  --json FILE   width, height, rule, thresholds and turn-on index as JSON\n"
           "\n"
           "halftone tiles SCREEN from the top-left corner over PICTURE and writes the\n"
           "black-and-white result to OUT (.pbm, else a 1-bit PNG). SCREEN is a screen\n"
           "bitmap as saved (levels, the whitest turning white first), an order file of\n"
           "--order (.png, .pgm, .tos), or an 8-bit gray PNG or PGM read as levels.\n"
           "PICTURE is a PNG (8 or 16 bits, gray or colour), a Windows bitmap or a binary\n"
           "PGM; colour becomes luma 0.2126 R + 0.7152 G + 0.0722 B (ITU-R BT.709) of the\n"
           "stored values. A pixel of luma Y out of L levels is white where Y N > L i.\n"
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
    // The exports of the turn-on order, each one FILE.
    struct ExportOption {
        const char* name;
        std::optional<std::string>* path;
        std::vector<std::string> values;
        CLI::Option* option = nullptr;
    };
    ExportOption exports[] = {
        { "--order", &options.orderPath, {} },
        { "--ps", &options.psPath, {} },
        { "--ps16", &options.ps16Path, {} },
        { "--im", &options.imPath, {} },
        { "--c", &options.cHeaderPath, {} },
        { "--json", &options.jsonPath, {} },
    };
    std::vector<std::string> imNames;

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
    for (ExportOption& exportOption : exports)
        exportOption.option = app.add_option(exportOption.name, exportOption.values)->type_name("FILE");
    CLI::Option* imNameOption = app.add_option("--im-name", imNames)->type_name("NAME");
    std::vector<CLI::Option*> singles { matrixOption, ranksOption, pngOption, memoryOption, imNameOption };
    for (ExportOption& exportOption : exports)
        singles.push_back(exportOption.option);
    for (CLI::Option* single : singles)
        single->allow_extra_args(false); // one value per occurrence
    app.add_flag("--quiet", options.quiet);
    app.add_option("SEED.bmp OUT.bmp", positionals);

    parseArguments(app, argc, argv);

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
    for (CLI::Option* single : singles) {
        if (single->count() > 1)
            throw UsageError("option " + single->get_name() + " given more than once");
    }

    if (!memoryTexts.empty())
        options.memoryLimit = parseMemorySize(memoryTexts.front());
    if (!positionals.empty() && positionals.front() == "halftone") {
        std::vector<const CLI::Option*> screenOptions;
        for (const CLI::Option* single : singles)
            if (single != memoryOption)
                screenOptions.push_back(single);
        screenOptions.push_back(app.get_option("--info"));
        parseHalftone(options, positionals, screenOptions);
        return options;
    }
    for (const ExportOption& exportOption : exports) {
        if (info && exportOption.option->count() > 0)
            throw UsageError(std::string("--info makes nothing: it takes no ") + exportOption.name);
        if (!exportOption.values.empty())
            *exportOption.path = exportOption.values.front();
    }
    if (options.orderPath) {
        const std::string extension = extensionOf(*options.orderPath);
        if (extension != ".png" && extension != ".pgm" && extension != ".tos")
            throw UsageError("--order writes .png, .pgm or .tos, not '" + *options.orderPath + "'");
    }
    if (!imNames.empty()) {
        if (!options.imPath)
            throw UsageError("--im-name names the maps of --im, which is missing");
        options.imName = imNames.front();
        if (!isThresholdMapName(options.imName))
            throw UsageError("--im-name '" + options.imName
                + "': use up to 64 letters, digits, '_' and '-', starting with a letter");
    }
    if (!positionals.empty() && positionals.front() == "export") {
        parseExport(options, positionals,
            { matrixOption, ranksOption, pngOption, app.get_option("--info") });
        return options;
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
    return options;
}

} // namespace veltrix::cli
