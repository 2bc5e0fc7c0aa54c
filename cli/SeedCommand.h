#pragma once

#include "cli/Command.h"

namespace veltrix::cli {

// veltrix-screen seed KIND ... OUT: writes a seed (RandomSeed, LatticeSeed,
// ThresholdSeed, BlueNoiseSeed) as a 1-bit bitmap, PNG or PBM (by OUT's
// extension; "-" is the standard output) and prints what it made, on
// stderr when the seed goes to the standard output. The kinds are rows of
// a table in SeedCommand.cpp (name, usage, help, options, maker); their
// options are rows of this command, each kind refusing the others'. A
// request the grammar or the seed makers refuse (SeedError) is a usage
// error; no file is written on any error.
class SeedCommand : public Command {
public:
    std::string name() const override { return "seed"; }
    std::string summary() const override
    {
        return "write a seed: random, lattice, picture threshold or blue noise";
    }
    std::vector<std::string> usage() const override;
    std::string description() const override;
    std::vector<OptionRow> options() const override;
    void takeOperands(Options& options, const std::vector<std::string>& operands) const override;
    std::vector<std::string> inputs(const Options& options) const override;
    std::vector<std::string> outputs(const Options& options) const override;
    void run(const Options& options, Console& console) const override;
};

} // namespace veltrix::cli
