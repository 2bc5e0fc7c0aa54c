#pragma once

#include "cli/Options.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace veltrix::cli {

// One option of a command: its name, the name of its value (empty for a
// flag), its help and what it does to the invocation. The parser, the help
// text and the refusals all read the same rows, so an option is one row.
struct OptionRow {
    std::string name; // "--ranks" or "-m"
    std::string valueName; // "FILE"; empty for a flag
    std::string help; // lines joined by '\n', without the option's own column
    std::function<void(Options&, const std::string& value)> apply; // value is "" for a flag
};

// Where a command prints: its results, and the progress and notes meant for
// a person at a terminal.
struct Console {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;
};

// One command of veltrix-screen: its word, its help and its work. The
// command table (CommandLine.h) dispatches on the word and builds the usage
// and the help from these, so a new command is one class and one row.
class Command {
public:
    virtual ~Command() = default;

    // The command word, such as "halftone".
    virtual std::string name() const = 0;
    // One line for the list of commands.
    virtual std::string summary() const = 0;
    // Its forms after "veltrix-screen ", such as "halftone SCREEN PICTURE OUT".
    virtual std::vector<std::string> usage() const = 0;
    // What it does, as paragraphs for its help, before the list of options.
    virtual std::string description() const = 0;
    // Its options, the global ones aside.
    virtual std::vector<OptionRow> options() const = 0;
    // Takes the operands left after the options; throws UsageError for too
    // few, too many or ones that do not fit.
    virtual void takeOperands(Options& options, const std::vector<std::string>& operands) const = 0;
    // Checks the whole invocation once every option and operand is in;
    // throws UsageError.
    virtual void check(const Options&) const { }
    // The files it reads and writes. Before run, the outputs are checked
    // (OutputFiles.h), none of them an input.
    virtual std::vector<std::string> inputs(const Options& options) const = 0;
    virtual std::vector<std::string> outputs(const Options& options) const = 0;
    // Does the work, once the outputs are checked; throws on failure.
    virtual void run(const Options& options, Console& console) const = 0;
};

} // namespace veltrix::cli
