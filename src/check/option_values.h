#pragma once
// The options quorvel-check shares with quorvel-design, read alike by both programs. Each reader
// takes the option's value into its place, or returns the whole message (the option, its value
// quoted, what is wrong) and leaves the place as it was:
//   --gbw HZ, --fmax HZ, --swing VPP   positive, perhaps with a prefix and unit (2.5M, 10V)
//   --a0 DB                            above 0 and at most 300, kept as a gain ratio
//   --values SET[,SET...]              the value sets, each named once
//   --tolerance R,C                    per cent, 0 to 50 each, kept as fractions
//   --trials N                         1 to 1000000
//   --seed S                           a whole number
//   --plot PANELS                      bode, delay, step between commas, or all

#include <optional>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "report/report_request.h"

namespace quorvel {

// Their rows in each program's table of options (--help), from --tolerance to --a0.
inline constexpr OptionRow kSharedOptionRows[] = {
    {"--tolerance", "R,C",
     "resistor and capacitor tolerances in per cent, 0 to 50\n"
     "(default 1,5); with --svg and --csv also the 5 % to 95 %\n"
     "magnitude envelope"},
    {"--trials", "N", "builds in the tolerance run, 1 to 1000000 (default 2000)"},
    {"--seed", "S", "the tolerance run's seed, a whole number (default 60063)"},
    {"--gbw", "HZ",
     "op-amps of this gain-bandwidth product (and A0): the report\n"
     "shows the figures beside the ideal ones; --spice, --svg and\n"
     "--csv use them too"},
    {"--swing", "VPP",
     "the full-scale output for the slew rates, volts peak to peak\n"
     "(default 10)"},
    {"--a0", "DB", "the op-amps' open-loop gain in dB, above 0 (default 100)"},
};

std::optional<std::string> readOpAmpFigure(const std::string& name, const std::string& value, double* to);
std::optional<std::string> readOpenLoopGain(const std::string& value, double* gain);
// `withTable`: the table's own values are a set (quorvel-check); a designed filter has none.
std::optional<std::string> readValueSets(const std::string& value, bool withTable, std::vector<ValueSetName>* sets);
std::optional<std::string> readTolerances(const std::string& value, ToleranceRun* run);
std::optional<std::string> readTrials(const std::string& value, ToleranceRun* run);
std::optional<std::string> readSeed(const std::string& value, ToleranceRun* run);
std::optional<std::string> readPlotPanels(const std::string& value, PlotPanels* panels);

}  // namespace quorvel
