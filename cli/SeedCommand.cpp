#include "SeedCommand.h"

#include "LatticeSeed.h"
#include "MemoryLimit.h"
#include "OutputFiles.h"
#include "RandomSeed.h"
#include "SeedFiles.h"
#include "SeedLattice.h"
#include "SeedPattern.h"
#include "ThresholdSeed.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrix::cli {

namespace {

// A request the command refuses before making anything (exit 2).
class SeedUsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct SeedArguments {
    std::vector<std::string> positionals; // OUT not included
    std::map<std::string, std::string> options;

    std::optional<std::string> option(const std::string& name) const
    {
        const auto found = options.find(name);
        return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

struct MadeSeed {
    SeedPattern seed;
    std::vector<std::string> report; // printed once the file is written
};

// One row per kind: adding a kind is adding a row.
struct SeedKind {
    std::string name;
    std::string usage;
    std::string help;
    std::vector<std::string> options;
    std::size_t inputs; // positional arguments before OUT
    std::function<MadeSeed(const SeedArguments&)> make;
};

double numberOf(const std::string& text, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    const double value = text.empty() || std::isspace(static_cast<unsigned char>(text[0]))
        ? std::nan("")
        : std::strtod(text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value))
        throw SeedUsageError("Invalid " + what + " '" + text + "': give a number");
    return value;
}

std::uint64_t wholeNumberOf(const std::string& text, const std::string& what, std::uint64_t largest)
{
    const bool digits = !text.empty() && text.size() <= 20
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    errno = 0;
    const unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE || value > largest)
        throw SeedUsageError(
            "Invalid " + what + " '" + text + "': give a whole number from 0 to " + std::to_string(largest));
    return value;
}

// "WxH", each side a whole number, within the seed size limit.
std::pair<int, int> sizeOf(const std::string& text)
{
    const auto x = text.find('x');
    const std::string bad = "Invalid size '" + text + "': give WxH, such as 64x64";
    if (x == std::string::npos)
        throw SeedUsageError(bad);
    const auto side = [&](const std::string& part) {
        try {
            return wholeNumberOf(part, "size", std::numeric_limits<std::uint64_t>::max());
        } catch (const SeedUsageError&) {
            throw SeedUsageError(bad);
        }
    };
    const std::uint64_t width = side(text.substr(0, x));
    const std::uint64_t height = side(text.substr(x + 1));
    const auto clamp
        = [](std::uint64_t v) { return std::int64_t(std::min<std::uint64_t>(v, kMaxSeedPixels + 1)); };
    checkSeedSize(clamp(width), clamp(height));
    return { int(width), int(height) };
}

// Refused at once where the seed would take more memory than the tool's
// default limit (MemoryLimit.h).
void checkMemory(int width, int height, std::int64_t bytesPerPixel)
{
    requireMemory(std::int64_t { width } * height * bytesPerPixel, defaultMemoryLimit(),
        "A seed of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
}

double shareOf(const SeedArguments& args, double fallback)
{
    const auto text = args.option("--share");
    return text ? numberOf(*text, "share") : fallback;
}

std::string shareLine(const SeedPattern& seed)
{
    const std::int64_t white = seed.whiteCount();
    char share[32];
    std::snprintf(share, sizeof share, "%.6g", double(white) / double(seed.pixelCount()));
    return "white pixels: " + std::to_string(white) + " of " + std::to_string(seed.pixelCount()) + " (share "
        + share + ")";
}

MadeSeed makeRandom(const SeedArguments& args)
{
    const auto [width, height] = sizeOf(args.positionals[0]);
    const std::int64_t count = whiteCountForShare(shareOf(args, 0.5), std::int64_t { width } * height);
    checkMemory(width, height, kRandomSeedBytesPerPixel);
    const auto rng = args.option("--rng");
    const std::uint64_t seed
        = rng ? wholeNumberOf(*rng, "rng", std::numeric_limits<std::uint64_t>::max()) : 1;
    return { randomSeed(width, height, count, seed), {} };
}

// --period P, or --lpi L with --dpi D (P = D / L); --dpi alone adds the
// lines per inch to the report.
double periodOf(const SeedArguments& args, std::optional<double>& dpi)
{
    const auto period = args.option("--period");
    const auto lpi = args.option("--lpi");
    if (const auto text = args.option("--dpi")) {
        dpi = numberOf(*text, "dpi");
        if (*dpi <= 0.0)
            throw SeedUsageError("Invalid dpi '" + *text + "': it must be above 0");
    }
    if (period && lpi)
        throw SeedUsageError("Give --period or --lpi, not both");
    if (lpi) {
        if (!dpi)
            throw SeedUsageError("--lpi needs --dpi to give the period in pixels");
        const double lines = numberOf(*lpi, "lpi");
        if (lines <= 0.0)
            throw SeedUsageError("Invalid lpi '" + *lpi + "': it must be above 0");
        return *dpi / lines;
    }
    if (!period)
        throw SeedUsageError("seed lattice needs --period P (pixels) or --lpi L with --dpi D");
    return numberOf(*period, "period");
}

MadeSeed makeLattice(const SeedArguments& args)
{
    const auto [width, height] = sizeOf(args.positionals[0]);
    const auto angleText = args.option("--angle");
    if (!angleText)
        throw SeedUsageError("seed lattice needs --angle A (degrees)");
    const double angle = numberOf(*angleText, "angle");
    std::optional<double> dpi;
    const double period = periodOf(args, dpi);
    const DotShape shape = parseDotShape(args.option("--dot").value_or("round"));
    const std::int64_t count = whiteCountForShare(shareOf(args, 0.5), std::int64_t { width } * height);
    const SeedLattice lattice = nearestLattice(width, height, angle, period);
    checkMemory(width, height, kLatticeSeedBytesPerPixel);
    return { latticeSeed(lattice, shape, count), describeLattice(lattice, dpi) };
}

MadeSeed makeThreshold(const SeedArguments& args)
{
    const auto text = args.option("--level");
    const int level = text ? int(wholeNumberOf(*text, "level", 255)) : 128;
    return { thresholdSeed(args.positionals[0], level), {} };
}

const std::vector<SeedKind>& seedKinds()
{
    static const std::vector<SeedKind> kinds {
        { "random", "seed random WxH OUT [--share P] [--rng N]",
            "exactly round(P x W x H) white pixels (P default 0.5) placed by SplitMix64 from rng N (default "
            "1)",
            { "--share", "--rng" }, 1, makeRandom },
        { "lattice",
            "seed lattice WxH OUT --angle A (--period P | --lpi L --dpi D) [--dot SHAPE] [--share S] [--dpi "
            "D]",
            "white dots on the square lattice nearest angle A (degrees) and period P (pixels) that closes on "
            "the "
            "tile; SHAPE round (default), square, line or ellipse:R; white share S (default 0.5), exact",
            { "--angle", "--period", "--lpi", "--dpi", "--dot", "--share" }, 1, makeLattice },
        { "threshold", "seed threshold PICTURE OUT [--level K]",
            "a picture (PNG, bitmap or PGM) white where its gray is at least K (0 .. 255, default 128)",
            { "--level" }, 1, makeThreshold },
    };
    return kinds;
}

SeedArguments parseArguments(const SeedKind& kind, const std::vector<std::string>& words)
{
    SeedArguments args;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        if (word.size() < 2 || word[0] != '-'
            || (word[1] != '-' && !std::isalpha(static_cast<unsigned char>(word[1])))) {
            args.positionals.push_back(word);
            continue;
        }
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (std::find(kind.options.begin(), kind.options.end(), name) == kind.options.end())
            throw SeedUsageError("unknown option '" + name + "' for seed " + kind.name);
        std::string value;
        if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else {
            if (w + 1 == words.size())
                throw SeedUsageError("option " + name + " needs a value");
            value = words[++w];
        }
        if (!args.options.emplace(name, value).second)
            throw SeedUsageError("option " + name + " given more than once");
    }
    if (args.positionals.size() < kind.inputs + 1)
        throw SeedUsageError("missing arguments: usage: veltrix-screen " + kind.usage);
    if (args.positionals.size() > kind.inputs + 1)
        throw SeedUsageError("unexpected argument '" + args.positionals[kind.inputs + 1] + "'");
    return args;
}

std::string kindNames()
{
    std::string names;
    for (const SeedKind& kind : seedKinds())
        names += (names.empty() ? "" : ", ") + kind.name;
    return names;
}

void printError(std::ostream& err, const std::string& reason)
{
    std::string line = reason;
    std::replace(line.begin(), line.end(), '\n', ' ');
    err << "veltrix-screen: " << line << '\n';
}

} // namespace

std::string seedHelpText()
{
    std::string text
        = "usage: veltrix-screen seed KIND ... OUT\n"
          "Writes a seed as a 1-bit bitmap, or a 1-bit PNG or PBM when OUT ends in .png or .pbm.\n";
    for (const SeedKind& kind : seedKinds())
        text += "\n  veltrix-screen " + kind.usage + "\n      " + kind.help + "\n";
    return text;
}

int runSeedCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try {
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            out << seedHelpText();
            return 0;
        }
        if (args.empty())
            throw SeedUsageError("missing KIND: use " + kindNames() + " (see veltrix-screen seed --help)");
        const auto& kinds = seedKinds();
        const auto kind
            = std::find_if(kinds.begin(), kinds.end(), [&](const SeedKind& k) { return k.name == args[0]; });
        if (kind == kinds.end())
            throw SeedUsageError("Unknown seed kind '" + args[0] + "': use " + kindNames());
        const SeedArguments arguments = parseArguments(*kind, { args.begin() + 1, args.end() });
        const std::string& path = arguments.positionals.back();
        const MadeSeed made = kind->make(arguments);
        writeOutputs({ { path, encodeSeed(made.seed, seedFormatFor(path)) } });
        // With the seed on the standard output, the report goes to err.
        std::ostream& report = writesStandardOutput(path) ? err : out;
        for (const std::string& line : made.report)
            report << line << '\n';
        report << shareLine(made.seed) << '\n';
        report.flush();
        return 0;
    } catch (const SeedUsageError& error) {
        printError(err, error.what());
        return 2;
    } catch (const SeedError& error) {
        printError(err, error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        printError(err, "Not enough memory");
        return 1;
    } catch (const std::exception& error) {
        printError(err, error.what());
        return 1;
    }
}

} // namespace veltrix::cli
