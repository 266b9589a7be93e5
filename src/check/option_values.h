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
//   --series S                         E12, E24, E48, E96, E192 or auto
//   --max-error P, --yield P           per cent above 0 and at most 100, kept as fractions
//   --en NV, --in PA                   0 to 1000000 nV (pA) per root hertz
// and the options judged together: --yield with --tolerance, --series auto with --values.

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

// The standard series chosen by its worst error, and the tolerances by a yield: one row each, as
// each program's table has them where its other series options stand.
inline constexpr OptionRow kMaxErrorRow = {
    "--max-error", "P",
    "the worst error in per cent a series' best set must meet\n"
    "(default 1); a report names the coarsest series that meets it"};
inline constexpr OptionRow kYieldRow = {
    "--yield", "P",
    "the cheapest usual tolerances (R 5 to 0.1 %, C 20 to 1 %)\n"
    "that put P % of builds within 2 % on every claimed figure;\n"
    "the run then uses them"};

// What quorvel-check reads a design against beside its claims: a mask and a notch's depth.
inline constexpr OptionRow kVerdictRows[] = {
    {"--pass-ripple", "AP",
     "a mask's pass band (low-pass, high-pass): at most AP dB from\n"
     "its highest to its lowest gain up to F (default with --stop:\n"
     "the claimed ripple, or 3 dB); the tolerance run reports the\n"
     "builds that meet the mask, and --yield aims at it"},
    {"--stop", "HZ", "with --attenuation, the mask's stop band: from HZ on"},
    {"--attenuation", "DB", "the stop band's least attenuation, below the pass band's top"},
    {"--rejection", "DB",
     "a band-reject's rejection at F, dB below the pass band, that\n"
     "the tolerance run's builds must reach (default 40)"},
};

// The op-amps' signal and noise, after the shared rows above.
inline constexpr OptionRow kOpAmpSignalRows[] = {
    {"--fmax", "HZ",
     "the highest signal frequency for the slew rates (default: the\n"
     "pass band's edge of a high-pass or band-reject design, 10 F\n"
     "otherwise)"},
    {"--en", "NV", "the op-amps' input voltage noise, nV per root hertz\n(default 10)"},
    {"--in", "PA", "the op-amps' input current noise, pA per root hertz\n(default 1)"},
    {"--noise-band", "LO,HI",
     "the band the noise is integrated over, in hertz (default:\n"
     "F/1000 to 10 F; a high-pass's F/10 to 1000 F, a band-reject's\n"
     "F/1000 to 1000 F)"},
};

std::optional<std::string> readOpAmpFigure(const std::string& name, const std::string& value, double* to);
std::optional<std::string> readOpenLoopGain(const std::string& value, double* gain);
// `withTable`: the table's own values are a set (quorvel-check); a designed filter has none.
std::optional<std::string> readValueSets(const std::string& value, bool withTable, std::vector<ValueSetName>* sets);
std::optional<std::string> readTolerances(const std::string& value, ToleranceRun* run);
std::optional<std::string> readTrials(const std::string& value, ToleranceRun* run);
std::optional<std::string> readSeed(const std::string& value, ToleranceRun* run);
std::optional<std::string> readPlotPanels(const std::string& value, PlotPanels* panels);
// --series: a series, or auto (*autoSeries set, *series left empty).
std::optional<std::string> readStandardSeries(const std::string& value, std::optional<ESeries>* series,
                                              bool* autoSeries);
std::optional<std::string> readMaxError(const std::string& value, double* maxError);
std::optional<std::string> readYield(const std::string& value, std::optional<double>* yield);
// --pass-ripple AP: dB above 0 and at most 20; --rejection DB: dB above 0 and at most 200;
// --attenuation DB: dB above 0 and at most 300.
std::optional<std::string> readPassRipple(const std::string& value, double* db);
std::optional<std::string> readRejection(const std::string& value, double* db);
std::optional<std::string> readAttenuation(const std::string& value, double* db);
// --noise-band LO,HI: two frequencies, perhaps with prefixes, 0 < LO < HI.
std::optional<std::string> readNoiseBand(const std::string& value, std::optional<NoiseBand>* band);
// --en or --in, by `name`, into its place in `noise`.
std::optional<std::string> readOpAmpNoise(const std::string& name, const std::string& value, OpAmpNoise* noise);

// What the series and tolerance options cannot go with: --yield chooses the tolerances that
// --tolerance would give; --series auto chooses the series that `firstValues`, where it names
// one, would.
std::optional<std::string> judgeSeriesAndYield(bool yield, bool toleranceGiven, bool autoSeries,
                                               const std::optional<ValueSetName>& firstValues);

}  // namespace quorvel
