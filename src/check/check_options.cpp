#include "check/check_options.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "cli/argument_text.h"
#include "cli/command_line.h"
#include "cli/quantity.h"

namespace quorvel {

namespace {

constexpr double kMostTolerancePercent = 50;
constexpr long long kMostTrials = 1000000;
constexpr std::size_t kMostSeedDigits = 20;

// Every option: its names, the name of its value (none for a flag) and its line in --help.
struct OptionRow {
  const char* names;
  const char* value;
  const char* help;
};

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
     "(default), E192"},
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

// --help as the usage lines, the description, the table of options and the footer.
class CheckHelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    return std::string(kUsage) + kDescription + make_groups(app, mode) + "\n" + kFooter;
  }
};

// The command line's grammar, from the table: which argument is an option, which is its value,
// and where LABEL C F stand. The values are judged afterwards, in the order given.
struct CheckCommandLine {
  CLI::App app{"", "quorvel-check"};

  CheckCommandLine() {
    app.set_help_flag();  // --help is an option of the table, so that it wins over any refusal
    app.formatter(std::make_shared<CheckHelpFormatter>());
    app.get_formatter()->column_width(19);
    for (const OptionRow& row : kOptions) {
      CLI::Option* option = row.value ? app.add_option(row.names) : app.add_flag(row.names);
      option->description(row.help);
      option->group(kOptionsHeading);
      if (row.value) option->option_text(row.value);
    }
  }
};

std::string quoted(const std::string& s) { return "\"" + shown(s) + "\""; }

// A plain decimal number, the whole text; otherwise why not.
std::optional<double> decimal(const std::string& text, std::string* why) {
  *why = "is not a number";
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double x = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  if (errno == ERANGE || !std::isfinite(x)) {
    *why = "is out of range";
    return std::nullopt;
  }
  return x;
}

// A whole number of decimal digits only; otherwise why not.
std::optional<unsigned long long> wholeNumber(const std::string& text, std::string* why) {
  *why = "is not a whole number";
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (text.size() > kMostSeedDigits) {
    *why = "has too many digits";
    return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long x = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE) *why = "is out of range";
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return x;
}

std::optional<std::string> tolerancePart(const std::string& text, const char* which, double* fraction) {
  std::string why;
  const std::optional<double> x = decimal(text, &why);
  const std::string part = std::string("the ") + which + " tolerance " + quoted(text);
  if (!x) return part + " " + why;
  if (*x < 0) return part + " is negative";
  if (*x > kMostTolerancePercent) return part + " is over 50 %";
  *fraction = *x / 100;
  return std::nullopt;
}

// A positive quantity in `unit` (2.5M, 12.5kHz, 1E6); otherwise why not.
std::optional<double> positiveQuantity(const std::string& text, QuantityUnit unit, std::string* why) {
  const QuantityValue q = readQuantity(text, unit);
  if (!q.value) {
    *why = quantityFaultText(q.fault);
  } else if (*q.value == 0) {
    *why = "is zero";
  } else if (*q.value < 0) {
    *why = "is negative";
  } else {
    return q.value;
  }
  return std::nullopt;
}

// Takes one option's value into `o`; a message when the value cannot be used.
std::optional<std::string> takeValue(const std::string& name, const std::string& value, CheckOptions& o) {
  if (name == "--a0") {
    std::string why;
    const std::optional<double> db = decimal(value, &why);
    if (!db) return "--a0 " + quoted(value) + " " + why + " (the open-loop gain in dB)";
    if (!(*db > 0) || *db > 300) return "--a0 " + quoted(value) + " is not above 0 dB and at most 300 dB";
    o.openLoopGain = std::pow(10.0, *db / 20);
  } else if (name == "--gbw" || name == "--swing") {
    const bool gbw = name == "--gbw";
    std::string why;
    const std::optional<double> v = positiveQuantity(value, gbw ? kHertz : kVolts, &why);
    if (!v) {
      return name + " " + quoted(value) + " " + why + " (a value in " + (gbw ? "hertz" : "volts peak to peak") +
             " above 0)";
    }
    if (gbw) {
      o.gbwHz = *v;
    } else {
      o.swingVpp = *v;
    }
  } else if (name == "--series") {
    o.series = seriesNamed(value);
    if (!o.series) return "--series " + quoted(value) + " is not a series (E12, E24, E48, E96 or E192)";
  } else if (name == "--values") {
    std::size_t from = 0;
    for (;;) {  // one name, or several between commas
      const std::size_t comma = value.find(',', from);
      const std::string one = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      const std::optional<ValueSetName> set = valueSetNamed(one);
      if (!set) return "--values " + quoted(one) + " is not a value set (" + valueSetNames() + ")";
      for (const ValueSetName& seenSet : o.plotSets) {
        if (seenSet.text() == set->text()) return "--values names " + one + " twice";
      }
      o.plotSets.push_back(*set);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    o.values = o.plotSets.front();
  } else if (name == "--tolerance") {
    const auto comma = value.find(',');
    if (comma == std::string::npos) {
      return "--tolerance " + quoted(value) + " needs two numbers, R,C in per cent (as 1,5)";
    }
    if (auto why = tolerancePart(value.substr(0, comma), "resistor", &o.tolerances.resistorTolerance)) {
      return "--tolerance " + quoted(value) + ": " + *why;
    }
    if (auto why = tolerancePart(value.substr(comma + 1), "capacitor", &o.tolerances.capacitorTolerance)) {
      return "--tolerance " + quoted(value) + ": " + *why;
    }
  } else if (name == "--trials") {
    std::string why;
    const auto n = wholeNumber(value, &why);
    if (!n || *n < 1 || *n > static_cast<unsigned long long>(kMostTrials)) {
      return "--trials " + quoted(value) + " is not a whole number from 1 to 1000000";
    }
    o.tolerances.trials = static_cast<int>(*n);
  } else if (name == "--seed") {
    std::string why;
    const auto n = wholeNumber(value, &why);
    if (!n) return "--seed " + quoted(value) + " " + why + " (a whole number from 0 to 18446744073709551615)";
    o.tolerances.seed = *n;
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
    if (name != "--json" && name != "--wide" && name != "--series" && !o.reportOnly) {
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
  if (o.plotSets.size() > 1 && !o.svg && !o.csv) {
    return fail("--values " + quoted(o.plotSets.front().text() + ",...") +
                " names several sets, which only --svg and --csv draw");
  }
  if (o.series && o.values && o.values->kind == ValueSetName::Kind::Series && o.values->series != *o.series) {
    return fail("--values " + o.values->text() + " and --series " + seriesName(*o.series) +
                " name different series");
  }
  return o;
}

}  // namespace quorvel
