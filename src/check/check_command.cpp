#include "check/check_command.h"

#include <cmath>
#include <limits>
#include <optional>

#include "analysis/design_catalogue.h"
#include "analysis/design_circuit.h"
#include "analysis/design_report.h"
#include "analysis/opamp_report.h"
#include "analysis/spice_netlist.h"
#include "check/check_options.h"
#include "check/csv_table.h"
#include "check/design_plot.h"
#include "check/svg_plot.h"
#include "console/reply_parser.h"

namespace quorvel {

std::string checkHelpText() {
  return R"(Usage: quorvel-check
       quorvel-check [OPTIONS] LABEL C F
       quorvel-check LABEL C F
       quorvel-check --spice LABEL C F
       quorvel-check --svg LABEL C F
       quorvel-check --csv LABEL C F
       quorvel-check --help

Checks the designs of quorvel against the circuits they realise, by nodal analysis of each
circuit exactly as its schematic wires it, with ideal op-amps or single-pole ones.

With no arguments: one line per design, grouped by family, at C = 1 uF and f = 100 Hz
(K = 1): the label, what the design claims (gain, ripple or Q, cutoff or centre), what
its circuit realises, the relative errors, the least GBW of op-amps all alike that keeps
every claimed figure within 1 % (it scales with f), and UNSTABLE (a pole pair in the
right half-plane) or OFF > 5 % (an error beyond 5 %) where that holds.

LABEL C F: the design LABEL (as lpf2bw2, hpf4chb36, bpfmfb10q4, bandreject6q5) at C in
microfarads and F, the cutoff or centre frequency, in hertz: the component values exactly
as the result screen shows them, the realised figures at that C and f, the magnitude
response from F/10 to 10 F as a table and a text plot, and what the op-amps need: for
each, the least GBW (single-pole model, A0 100 dB) at which every claimed figure stays
within 1 % of its ideal value, that GBW for all alike, and the slew rate of a full-scale
output swing.

Options (in any order before LABEL C F):
  --gbw HZ     op-amps of this gain-bandwidth product (A0 100 dB): the report shows the
               figures beside the ideal ones; --spice, --svg and --csv use the model too
  --swing VPP  the full-scale output for the slew rates, volts peak to peak (default 10)
  --spice      the circuit as a netlist that ngspice runs as it is (ngspice -b FILE):
               each op-amp a voltage-controlled source of gain 1E9, or with --gbw a
               single-pole model in plain elements; an .ac sweep and a .control block
               that prints the -3 dB frequency, the centre or the notch
  --svg        a Bode plot (SVG 1.1) on standard output: magnitude and phase, two decades
               either side of F, the claimed frequency and pass band marked
  --csv        the same response as a table: frequency, then |H|, dB and phase per curve
Only one of --spice, --svg and --csv. HZ and VPP are positive numbers, with k, M or G
for thousands, millions or billions (--gbw 2.5M).

C and F are numbers as the program reads them (.01, 1E3, 4.7D-3). Each must be positive
and within binary32 range (1.18E-38 to 3.4E+38).

Exit status: 0 done; 1 the program itself would stop at this C and F ("Overflow"), or
the component values underflow; 2 an unknown option or label, a wrong number of
arguments, an option value that is zero, negative or not a number, options that cannot
go together, or a C or F that is zero, negative, not a number or out of binary32 range.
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

int badArguments(std::ostream& err, const std::string& message) {
  err << "quorvel-check: " << message << "\n";
  err << "Try 'quorvel-check --help'.\n";
  return static_cast<int>(CheckStatus::BadArguments);
}

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    writeSummary(out);
    return static_cast<int>(CheckStatus::Done);
  }
  const ParsedOptions parsed = parseCheckOptions(args);
  if (!parsed.options) return badArguments(err, parsed.error);
  const CheckOptions& o = *parsed.options;
  if (o.help) {
    out << checkHelpText();
    return static_cast<int>(CheckStatus::Done);
  }
  const std::vector<std::string>& operands = o.operands;
  if (operands.size() != 3) {
    const bool options = operands.size() != args.size();
    return badArguments(err, "expected LABEL C F" +
                                 std::string(o.spice && args.size() - operands.size() == 1 ? " after --spice"
                                             : options                                     ? " after the options"
                                                                                           : "") +
                                 ", got " + std::to_string(operands.size()) + " argument" +
                                 (operands.size() == 1 ? "" : "s"));
  }
  const DesignEntry* entry = findDesign(operands[0]);
  if (!entry) {
    return badArguments(err, "unknown design label \"" + operands[0] +
                                 "\" (quorvel-check with no arguments lists them all)");
  }
  std::string why;
  const std::optional<float> c = readPositive(operands[1], &why);
  if (!c) return badArguments(err, "C \"" + operands[1] + "\" " + why);
  const std::optional<float> f = readPositive(operands[2], &why);
  if (!f) return badArguments(err, "f \"" + operands[2] + "\" " + why);

  const std::optional<DesignValues> values = designValuesAt(*entry, *c, *f, &why);
  if (!values) {
    err << "quorvel-check: " << entry->label << ": " << why << "\n";
    return static_cast<int>(CheckStatus::NotAnalysable);
  }
  std::optional<SinglePoleOpAmp> opAmp;
  if (o.gbwHz) opAmp = SinglePoleOpAmp{*o.gbwHz};
  if (o.spice) {
    out << spiceNetlist(*entry, *c, *f, *values, opAmp);
  } else if (o.svg || o.csv) {
    const ResponsePlot plot = designResponsePlot(*entry, *c, *f, *values, opAmp);
    out << (o.svg ? svgPlot(plot) : csvTable(plot));
  } else {
    writeDesignReport(out, *entry, *c, *f, *values);
    writeOpAmpReport(out, *entry, *values, *f, o.swingVpp, o.gbwHz);
  }
  return static_cast<int>(CheckStatus::Done);
}

}  // namespace quorvel
