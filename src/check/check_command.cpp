#include "check/check_command.h"

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "analysis/design_circuit.h"
#include "analysis/build_plan.h"
#include "analysis/exact_values.h"
#include "check/argument_text.h"
#include "check/build_report.h"
#include "check/check_options.h"
#include "check/csv_table.h"
#include "check/design_plot.h"
#include "check/design_report.h"
#include "check/opamp_report.h"
#include "check/report_json.h"
#include "check/spice_netlist.h"
#include "check/svg_plot.h"
#include "console/reply_parser.h"
#include "design/design_catalogue.h"

namespace quorvel {

std::string checkHelpText() {
  return R"(Usage: quorvel-check [--json] [--series S]
       quorvel-check LABEL C F
       quorvel-check [OPTIONS] LABEL C F
       quorvel-check --spice [--values SET] [--gbw HZ] [--json] LABEL C F
       quorvel-check --svg|--csv [--values SETS] [--gbw HZ] [--tolerance R,C] LABEL C F
       quorvel-check --help

Checks the designs of quorvel against the circuits they realise, by nodal analysis of each
circuit exactly as its schematic wires it, with ideal op-amps or single-pole ones, and
gives values to build and what the op-amps must do.

With no arguments: one line per design, grouped by family, at C = 1 uF and f = 100 Hz
(K = 1): the label, what the design claims (gain, ripple or Q, cutoff or centre), what
its circuit realises, the relative errors, whether exact values reach the label, the
worst error once they are snapped to E96 (or --series S), the least GBW of op-amps all
alike that keeps every claimed figure within 1 % (it scales with f), and UNSTABLE (a
pole pair in the right half-plane) or OFF > 5 % (an error beyond 5 %) where that holds.

LABEL C F: the design LABEL (as lpf2bw2, hpf4chb36, bpfmfb10q4, bandreject6q5) at C in
microfarads and F, the cutoff or centre frequency, in hertz: the component values exactly
as the result screen shows them, the realised figures at that C and f, the magnitude
response from F/10 to 10 F as a table and a text plot; what the op-amps need (for each,
the least GBW of a single-pole op-amp, A0 100 dB, at which every claimed figure stays
within 1 % of its ideal value, that GBW for all alike, and the slew rate of a full-scale
output swing); then the exact values that realise the label, standard values in an E
series, a tolerance run and each part's sensitivity. Every figure beside a set of values
is the nodal analysis of those values.

--spice LABEL C F: the same circuit as a netlist that ngspice runs as it is
(ngspice -b FILE): each op-amp a voltage-controlled source of gain 1E9 (with --gbw a
single-pole model in plain elements), an .ac sweep, and a .control block that prints the
-3 dB frequency (low-pass, high-pass), the centre (band-pass) or the notch (band-reject).

--svg LABEL C F: a Bode plot (SVG 1.1) on standard output: magnitude and phase, two
decades either side of F, the claimed frequency and pass band marked, one curve per
value set. --csv LABEL C F: the same response as a table (frequency, then |H|, dB and
phase per curve). Only one of --spice, --svg, --csv and --json (--json --spice excepted).

Options (in any order, before LABEL C F):
  --values SET     the set --spice writes and the tolerances are run on: table, exact,
                   E12, E24, E48, E96 or E192 (--spice: table; a report: the E96 set);
                   table also snaps the table's values instead of the exact ones; for
                   --svg and --csv a list, as table,exact,E96 (default: table)
  --series S       the series of the standard values: E12, E24, E48, E96 (default), E192
  --tolerance R,C  resistor and capacitor tolerances in per cent, 0 to 50 (default 1,5);
                   with --svg and --csv also the 5 % to 95 % magnitude envelope
  --trials N       builds in the tolerance run, 1 to 1000000 (default 2000)
  --seed S         the tolerance run's seed, a whole number (default 60063)
  --gbw HZ         op-amps of this gain-bandwidth product (and A0): the report shows
                   the figures beside the ideal ones; --spice, --svg and --csv use them too
  --swing VPP      the full-scale output for the slew rates, volts peak to peak (default 10)
  --a0 DB          the op-amps' open-loop gain in dB, above 0 (default 100)
  --json           the same figures as one JSON document (keys: man quorvel-check)
HZ and VPP are positive numbers, with k, M or G for thousands, millions or billions.

C and F are numbers as the program reads them (.01, 1E3, 4.7D-3). Each must be positive
and within binary32 range (1.18E-38 to 3.4E+38).

Exit status: 0 done; 1 the program itself would stop at this C and F ("Overflow"), or
the component values underflow; 2 an unknown option, label or option value, options that
cannot go together, a wrong number of arguments, or a C or F that is
zero, negative, not a number or out of binary32 range; 3 standard output could not be
written (a full disk, a closed descriptor), said on standard error; 4 memory ran out, said
on standard error.
)";
}

namespace {


// Reads C or F as the program reads a reply; on a value it cannot use, says why in *why.
std::optional<float> readPositive(const std::string& text, std::string* why) {
  const NumberReply reply = parseNumberReply(text);
  bool digits = false, nonZeroDigit = false;
  for (char ch : text) {
    if (ch == 'e' || ch == 'E' || ch == 'd' || ch == 'D') break;
    digits = digits || (ch >= '0' && ch <= '9');
    nonZeroDigit = nonZeroDigit || (ch >= '1' && ch <= '9');
  }
  if (reply.verdict == NumberReply::Verdict::Bad || !digits) {
    *why = "is not a number";
  } else if (reply.verdict == NumberReply::Verdict::Overflow) {
    *why = "is out of binary32 range (above 3.4E+38)";
  } else if (reply.value == 0 && nonZeroDigit) {
    *why = "is out of binary32 range (it reads as 0)";
  } else if (reply.value == 0) {
    *why = "is zero (the program would stop with \"Division by zero\")";
  } else if (reply.value < 0) {
    *why = "is negative";
  } else if (reply.value < std::numeric_limits<float>::min()) {
    *why = "is out of binary32 range (below 1.18E-38)";
  } else {
    return reply.value;
  }
  return std::nullopt;
}

// What a netlist says of the set it holds; nothing for the program's own values.
std::optional<NetlistValueSet> netlistValueSet(ValueSetName name) {
  switch (name.kind) {
    case ValueSetName::Kind::Table:
      return std::nullopt;
    case ValueSetName::Kind::Exact:
      return NetlistValueSet{"exact", "which realises the label with ideal op-amps", kExactDigits};
    case ValueSetName::Kind::Series:
      return NetlistValueSet{name.text(), "the exact values snapped to that series", seriesDigits(name.series)};
  }
  return std::nullopt;
}

int badArguments(std::ostream& err, const std::string& message) {
  err << "quorvel-check: " << message << "\n";
  err << "Try 'quorvel-check --help'.\n";
  return static_cast<int>(CheckStatus::BadArguments);
}

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<CheckOptions> options = parseCheckOptions(args, &why);
  if (!options) return badArguments(err, why);
  if (options->help) {
    out << checkHelpText();
    return static_cast<int>(CheckStatus::Done);
  }
  const std::vector<std::string>& positional = options->positional;
  // Everything is written to `text` first, so that nothing is half printed.
  std::ostringstream text;
  if (positional.empty() && !options->reportOnly) {
    if (options->json) {
      writeSummaryJson(text, options->reportSeries());
    } else {
      writeSummary(text, options->reportSeries());
    }
    out << text.str();
    return static_cast<int>(CheckStatus::Done);
  }
  const bool spice = options->spice;
  if (positional.size() != 3) {
    const std::string after = spice ? " after --spice"
                              : options->reportOnly ? " after " + options->firstReportOption
                                                    : "";
    return badArguments(err, "expected LABEL C F" + after + ", got " + std::to_string(positional.size()) +
                                 " argument" + (positional.size() == 1 ? "" : "s"));
  }
  const DesignEntry* entry = designWithLabel(positional[0]);
  if (!entry) {
    return badArguments(err, "unknown design label \"" + shown(positional[0]) +
                                 "\" (quorvel-check with no arguments lists them all)");
  }
  const std::optional<float> c = readPositive(positional[1], &why);
  if (!c) return badArguments(err, "C \"" + shown(positional[1]) + "\" " + why);
  const std::optional<float> f = readPositive(positional[2], &why);
  if (!f) return badArguments(err, "f \"" + shown(positional[2]) + "\" " + why);

  const std::optional<DesignValues> values = designValuesAt(*entry, *c, *f, &why);
  if (!values) {
    err << "quorvel-check: " << entry->label << ": " << why << "\n";
    return static_cast<int>(CheckStatus::NotAnalysable);
  }
  const bool snapTable = options->values && options->values->kind == ValueSetName::Kind::Table;
  std::optional<SinglePoleOpAmp> opAmp;
  if (options->gbwHz) opAmp = SinglePoleOpAmp{*options->gbwHz, options->openLoopGain};
  if (options->svg || options->csv) {
    PlotChoices plot;
    if (!options->plotSets.empty()) plot.sets = options->plotSets;
    if (options->toleranceGiven) plot.envelope = options->tolerances;
    plot.opAmp = opAmp;
    const ResponsePlot drawn = designResponsePlot(*entry, *c, *f, *values, plot);
    text << (options->svg ? svgPlot(drawn) : csvTable(drawn));
  } else if (spice) {
    const ValueSetName name = options->values.value_or(ValueSetName{ValueSetName::Kind::Table});
    const ValueSet set = valueSet(*entry, *values, *f, ValueSetName(name), false);
    const std::string netlist = spiceNetlist(*entry, *c, *f, set.values, netlistValueSet(name), opAmp);
    if (options->json) {
      writeNetlistJson(text, *entry, name.text(), netlist);
    } else {
      text << netlist;
    }
  } else {
    BuildChoices choices;
    choices.series = options->reportSeries();
    choices.snapTable = snapTable;
    choices.buildSet = options->values;
    choices.run = options->tolerances;
    const BuildPlan plan = planBuild(*entry, *c, *f, *values, choices);
    const OpAmpNeeds needs =
        findOpAmpNeeds(*entry, *values, *f, options->swingVpp, options->gbwHz, options->openLoopGain);
    if (options->json) {
      writeReportJson(text, plan, &needs);
    } else {
      writeDesignReport(text, *entry, *c, *f, *values);
      writeOpAmpReport(text, *entry, needs);
      writeBuildReport(text, plan);
    }
  }
  out << text.str();
  return static_cast<int>(CheckStatus::Done);
}

}  // namespace quorvel
