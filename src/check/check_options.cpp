#include "check/check_options.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "check/option_values.h"
#include "cli/argument_text.h"
#include "cli/command_line.h"
#include "cli/option_table.h"
#include "cli/option_value.h"

namespace quorvel {

namespace {

// Every option: its names, the name of its value (none for a flag) and its line in --help.
constexpr OptionRow kOptions[] = {
    {"--spice", nullptr, "the netlist for ngspice instead of the report"},
    {"--svg", nullptr, "the Bode plot (SVG) instead of the report"},
    {"--csv", nullptr, "the plot's response as a table instead of the report"},
    {"--json", nullptr,
     "the same figures as one JSON document (keys: man\n"
     "quorvel-check)"},
    {"--wide", nullptr,
     "the summary's full line per design, as wide as its figures\n"
     "need"},
    {"--values", "SET",
     "the set --spice writes and the tolerances are run on: table,\n"
     "exact, E12, E24, E48, E96 or E192 (--spice: table; a report:\n"
     "the E96 set); table also snaps the table's values instead of\n"
     "the exact ones; for --svg and --csv a list, as\n"
     "table,exact,E96 (default: table)"},
    {"--series", "S",
     "the series of the standard values: E12, E24, E48, E96\n"
     "(default), E192, or auto (a report): the coarsest series\n"
     "within --max-error"},
};

// Between the shared --max-error and --yield rows (option_values.h).
constexpr OptionRow kCapacitorSeriesRow = {"--cap-series", "S",
     "standard capacitors from E6, E12, E24, E48, E96 or E192,\n"
     "chosen with the resistors, which are solved for them\n"
     "(default: C as given)"};

// After the rows both programs share (kSharedOptionRows, kOpAmpSignalRows, option_values.h).
constexpr OptionRow kOptionsAfterShared[] = {
    {"--plot", "PANELS",
     "what --svg and --csv show: bode (default), delay (group\n"
     "delay), step (step response), several between commas, or all\n"
     "on one page"},
    {"-h,--help", nullptr, "this text"},
    {"--version", nullptr, "the program's name and version"},
};

constexpr const char* kUsage = R"(Usage: quorvel-check [--json | --wide] [--series S]
       quorvel-check LABEL C F
       quorvel-check [OPTIONS] LABEL C F [OPTIONS]
       quorvel-check --spice [--values SET] [--gbw HZ] [--json] LABEL C F
       quorvel-check --svg|--csv [--values SETS] [--gbw HZ] [--tolerance R,C]
                     LABEL C F
       quorvel-check --help | --version
)";

constexpr const char* kDescription = R"(
Checks the designs of quorvel against the circuits they realise, by nodal
analysis of each circuit exactly as its schematic wires it, with ideal op-amps
or single-pole ones, and gives values to build and what the op-amps must do.

With no LABEL: one line per design, grouped by family, at C = 1 uF and f = 100
Hz (K = 1), in 80 columns: the label, what the design claims (gain, ripple or
Q, cutoff or centre), what its circuit realises, the relative errors, whether
exact values reach the label, the worst error once they are snapped to E96 (or
--series S), the least GBW of op-amps all alike that keeps every claimed figure
within 1 % (it scales with f), and UNSTABLE (a pole pair in the right
half-plane) or OFF (an error beyond 5 %) where that holds. --wide: the same
with more digits and the claimed f, on lines as wide as they need, OFF spelt
OFF > 5 %.

LABEL C F: the design LABEL (as lpf2bw2, hpf4chb36, bpfmfb10q4, bandreject6q5)
at C (microfarads) and F, the cutoff or centre frequency (hertz): the component
values exactly as the result screen shows them, the realised figures at that C
and f, the magnitude response from F/10 to 10 F as a table and a text plot;
what the op-amps need (for each, the least GBW of a single-pole op-amp, A0 100
dB, at which every claimed figure stays within 1 % of its ideal value, that GBW
for all alike, and the slew rate of a full-scale output swing); then the exact
values that realise the label, standard values in an E series, a tolerance run
and each part's sensitivity. Every figure beside a set of values is the nodal
analysis of those values.

--spice LABEL C F: the same circuit as a netlist that ngspice runs as it is
(ngspice -b FILE): each op-amp a voltage-controlled source of gain 1E9 (with
--gbw a single-pole model in plain elements), an .ac sweep, and a .control
block that prints the -3 dB frequency (low-pass, high-pass), the centre
(band-pass) or the notch (band-reject).

--svg LABEL C F: a Bode plot (SVG 1.1) on standard output: magnitude and phase,
two decades either side of F, the claimed frequency and pass band marked, one
curve per value set. --csv LABEL C F: the same response as a table (frequency,
then |H|, dB and phase per curve). Only one of --spice, --svg, --csv and --json
(--json --spice excepted).
)";

constexpr const char* kOptionsHeading = "Options (before, between or after LABEL C F; -- ends them)";

constexpr const char* kFooter = R"(Each option at most once; its value is the next argument or follows =, as
--trials=500.

HZ and VPP are positive numbers, and may end in an SI prefix (p n u m k M G)
and the unit (Hz, V): 2.5M, 12.5kHz, 10V.

C and F are numbers as the program reads them (.01, 1E3, 4.7D-3; nothing, a
lone sign or a lone point read as 0), and may end in an SI prefix and the unit:
C as 10n, 4.7nF, .01u (a bare number is microfarads), F as 1k, 12.5kHz (a bare
number is hertz). Each must be positive and within binary32 range (1.18E-38 to
3.4E+38). An argument that starts with - and a digit or a point is a number (a
negative C, say), not an option.

Exit status: 0 done; 1 the program itself would stop at this C and F
("Overflow"), or the component values underflow; 2 an unknown option, label or
option value, options that cannot go together, a wrong number of arguments, or
a C or F that is zero, negative, not a number or out of binary32 range; 3
standard output could not be written (a full disk, a closed descriptor), said
on standard error; 4 memory ran out, said on standard error.
)";

// The command line's grammar, from the table: which argument is an option, which is its value,
// and where LABEL C F stand. The values are judged afterwards, in the order given.
struct CheckCommandLine {
  CLI::App app{"", "quorvel-check"};

  CheckCommandLine() {
    declareOptions(app,
                   {kOptions, {&kMaxErrorRow, 1}, {&kCapacitorSeriesRow, 1}, {&kYieldRow, 1}, kVerdictRows, kSharedOptionRows,
                    kOpAmpSignalRows, kOptionsAfterShared},
                   HelpLayout{kUsage, kDescription, kOptionsHeading, kFooter, 19});
  }
};

// Takes one option's value into `o`; a message when the value cannot be used.
std::optional<std::string> takeValue(const std::string& name, const std::string& value, CheckOptions& o) {
  if (name == "--a0") return readOpenLoopGain(value, &o.openLoopGain);
  if (name == "--swing") return readOpAmpFigure(name, value, &o.swingVpp);
  if (name == "--gbw" || name == "--fmax") {
    double hz = 0;
    if (auto why = readOpAmpFigure(name, value, &hz)) return why;
    (name == "--gbw" ? o.gbwHz : o.fmaxHz) = hz;
  } else if (name == "--series") {
    return readStandardSeries(value, &o.series, &o.autoSeries);
  } else if (name == "--max-error") {
    return readMaxError(value, &o.maxError);
  } else if (name == "--yield") {
    return readYield(value, &o.yield);
  } else if (name == "--cap-series") {
    o.capacitorSeries = capacitorSeriesNamed(value);
    if (!o.capacitorSeries) {
      return "--cap-series " + quotedArgument(value) + " is not a series (E6, E12, E24, E48, E96 or E192)";
    }
  } else if (name == "--en" || name == "--in") {
    return readOpAmpNoise(name, value, &o.opAmpNoise);
  } else if (name == "--noise-band") {
    return readNoiseBand(value, &o.noiseBand);
  } else if (name == "--pass-ripple" || name == "--rejection" || name == "--attenuation") {
    double db = 0;
    if (auto why = name == "--pass-ripple" ? readPassRipple(value, &db)
                   : name == "--rejection" ? readRejection(value, &db)
                                           : readAttenuation(value, &db)) {
      return why;
    }
    (name == "--pass-ripple" ? o.passRippleDb : name == "--rejection" ? o.rejectionDb : o.attenuationDb) = db;
  } else if (name == "--stop") {
    double hz = 0;
    if (auto why = readOpAmpFigure(name, value, &hz)) return why;
    o.stopHz = hz;
  } else if (name == "--plot") {
    PlotPanels panels;
    if (auto why = readPlotPanels(value, &panels)) return why;
    o.panels = panels;
  } else if (name == "--values") {
    if (auto why = readValueSets(value, true, &o.plotSets)) return why;
    o.values = o.plotSets.front();
  } else if (name == "--tolerance") {
    return readTolerances(value, &o.tolerances);
  } else if (name == "--trials") {
    return readTrials(value, &o.tolerances);
  } else if (name == "--seed") {
    return readSeed(value, &o.tolerances);
  }
  return std::nullopt;
}

}  // namespace

ESeries CheckOptions::reportSeries() const {
  if (series) return *series;
  if (values && values->kind == ValueSetName::Kind::Series) return values->series;
  return ESeries::E96;
}

std::string checkHelpText() {
  CheckCommandLine line;
  return line.app.help();
}

std::optional<CheckOptions> parseCheckOptions(const std::vector<std::string>& args, std::string* error) {
  CheckOptions o;
  auto fail = [&](const std::string& message) {
    *error = message;
    return std::nullopt;
  };
  CheckCommandLine line;
  const CommandLine read = readCommandLine(line.app, args);
  // --help and --version win over every other argument, even one refused.
  o.help = line.app.get_option("--help")->count() > 0;
  o.version = !o.help && line.app.get_option("--version")->count() > 0;
  if (o.help || o.version) return o;
  if (!read.error.empty()) return fail(read.error);
  o.positional = read.others;
  // The options' values, in the order given.
  for (const CLI::Option* option : read.options) {
    const std::string name = optionName(*option);
    if (option->get_items_expected_max() == 0) {  // a flag
      if (name == "--json") o.json = true;
      if (name == "--spice") o.spice = true;
      if (name == "--svg") o.svg = true;
      if (name == "--csv") o.csv = true;
      if (name == "--wide") o.wide = true;
    } else if (auto why = takeValue(name, option->results().at(0), o)) {
      return fail(*why);
    }
    if (name == "--tolerance" || name == "--trials" || name == "--seed") o.toleranceGiven = true;
    if (name != "--json" && name != "--wide" && name != "--series" && name != "--max-error" && !o.reportOnly) {
      o.reportOnly = true;
      o.firstReportOption = name;
    }
  }

  const int outputs = (o.spice ? 1 : 0) + (o.svg ? 1 : 0) + (o.csv ? 1 : 0) + (o.json ? 1 : 0);
  if (outputs > 1) {
    std::string names;
    for (const auto& [on, flag] : {std::pair{o.spice, "--spice"}, std::pair{o.svg, "--svg"},
                                         std::pair{o.csv, "--csv"}, std::pair{o.json, "--json"}}) {
      if (on) names += std::string(names.empty() ? "" : " and ") + flag;
    }
    if (!(outputs == 2 && o.json && o.spice)) {  // --json --spice: the netlist inside JSON
      return fail(names + " cannot go together: each writes the whole output");
    }
  }
  if (o.wide && o.json) return fail("--wide and --json cannot go together: --wide widens the text summary");
  if (o.panels && !o.svg && !o.csv) return fail("--plot chooses the panels of --svg and --csv");
  bool toleranceGiven = false;
  for (const CLI::Option* option : read.options) toleranceGiven = toleranceGiven || optionName(*option) == "--tolerance";
  if (auto why = judgeSeriesAndYield(o.yield.has_value(), toleranceGiven, o.autoSeries, o.values)) return fail(*why);
  if (o.stopHz.has_value() != o.attenuationDb.has_value()) {
    return fail(o.stopHz ? "--stop needs --attenuation: the stop band's least attenuation in dB"
                         : "--attenuation needs --stop: where the stop band begins, in hertz");
  }
  if (o.plotSets.size() > 1 && !o.svg && !o.csv) {
    return fail("--values " + quotedArgument(o.plotSets.front().text() + ",...") +
                " names several sets, which only --svg and --csv draw");
  }
  if (o.series && o.values && o.values->kind == ValueSetName::Kind::Series && o.values->series != *o.series) {
    return fail("--values " + o.values->text() + " and --series " + seriesName(*o.series) +
                " name different series");
  }
  return o;
}

}  // namespace quorvel
