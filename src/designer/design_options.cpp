#include "designer/design_options.h"

#include <CLI/CLI.hpp>

#include <utility>

#include "check/option_values.h"
#include "cli/argument_text.h"
#include "cli/command_line.h"
#include "cli/option_table.h"
#include "cli/option_value.h"
#include "cli/quantity.h"

namespace quorvel {

ValueSetName DesignOptions::builtSet() const {
  if (!sets.empty()) return sets.front();
  return ValueSetName{ValueSetName::Kind::Series, series};
}

namespace {

// Every option: its names, the name of its value (none for a flag) and its line in --help.
constexpr OptionRow kOptions[] = {
    {"--response", "R", "butterworth, chebyshev, bessel or linkwitz-riley (even\norders)"},
    {"--ripple", "DB", "a Chebyshev's ripple, 0.01 to 3 dB (F: the ripple-band edge)"},
    {"--order", "N", "1 to 10; odd orders begin with a buffered first-order stage"},
    {"--stop", "HZ",
     "with --attenuation, instead of --order: the least order that\n"
     "falls DB at HZ, the pass band at F within 3 dB (Butterworth)\n"
     "or the ripple (Chebyshev)"},
    {"--attenuation", "DB", "the stop band's attenuation, below the pass band"},
    {"--bessel-delay", nullptr,
     "Bessel normalised to its delay: F = 1 / (2 pi t0); else F is\n"
     "its -3 dB point"},
    {"--f", "HZ", "the cutoff (low-pass, high-pass) or centre frequency"},
    {"--gain", "G",
     "the pass-band gain (default 1; equal-component: what its\n"
     "stages give)"},
    {"--gain-split", "W",
     "where a low-pass's or high-pass's gain goes: auto (default:\n"
     "spread over the stages, on one stage or on an amplifier\n"
     "after them, whichever needs the least GBW without a worse\n"
     "sensitivity), last (the last stage) or amplifier"},
    {"--q", "Q", "the band Q of a band-pass or band-reject"},
    {"--topology", "T",
     "low-pass: unity (Sallen-Key unity gain, default), equal\n"
     "(Sallen-Key equal-component) or mfb (multiple feedback);\n"
     "high-pass: unity or equal; band-pass: mfb (default) or pfb\n"
     "(positive feedback); band-reject: two-amplifier"},
    {"--c", "C",
     "every stage's capacitor: microfarads, or with a unit (10n,\n"
     "4.7nF, .01u); default: for each stage the capacitors from\n"
     "--cap-series that put its resistors nearest --impedance"},
    {"--cap-series", "S", "the capacitors' series: E6, E12 (default), E24, E48, E96,\nE192"},
    {"--impedance", "OHMS", "the resistance the capacitors are chosen for (default 10k)"},
    {"--series", "S",
     "the standard values' series: E12, E24, E48, E96 (default),\n"
     "E192, or auto: the coarsest series within --max-error"},
};

// Between the shared --max-error and --yield rows (option_values.h).
constexpr OptionRow kValuesRow = {"--values", "SET",
     "exact, E12, E24, E48, E96 or E192: the set --spice writes\n"
     "and the tolerances are run on (default: the --series set);\n"
     "for --svg and --csv a list, as exact,E96 (default exact)"};

// After the rows both programs share (kSharedOptionRows, kOpAmpSignalRows, option_values.h).
constexpr OptionRow kOptionsAfterShared[] = {
    {"--plot", "PANELS",
     "what --svg and --csv show: bode (default), delay (group\n"
     "delay), step (step response), several between commas, or all\n"
     "on one page"},
    {"--json", nullptr,
     "the report as one JSON document (keys: man quorvel-design);\n"
     "with --spice the netlist inside one"},
    {"--spice", nullptr, "the netlist of the set, for ngspice -b"},
    {"--svg", nullptr, "the Bode plot (SVG) instead of the report"},
    {"--csv", nullptr, "the plot's response as a table instead of the report"},
    {"-h,--help", nullptr, "this text"},
    {"--version", nullptr, "the program's name and version"},
};

constexpr const char* kUsage = R"(Usage: quorvel-design lowpass|highpass --response R [--ripple DB]
                      (--order N | --stop HZ --attenuation DB) --f HZ [OPTIONS]
       quorvel-design bandpass|bandreject --f HZ --q Q [OPTIONS]
       quorvel-design --help | --version
)";

constexpr const char* kDescription = R"(
Designs an op-amp active RC filter from what you ask for: the stages of the
ideal prototype (a first-order stage first, then by rising Q, for headroom),
each stage's exact values, then standard values, what the op-amps need,
tolerances, sensitivities, the step response, headroom and noise, as
quorvel-check reports them, and a text schematic of the whole cascade.
)";

constexpr const char* kOptionsHeading = "Options (before or after the family; -- ends them)";

constexpr const char* kFooter = R"(Each option at most once; its value is the next argument or follows =, as
--trials=500. An argument that starts with - and a digit or a point is a
number (--gain -2 gives it to --gain), not an option.

HZ, OHMS and VPP are positive numbers, and may end in an SI prefix (p n u m k M
G) and the unit (Hz, ohm, V): 12.5kHz, 10k, 2.2Mohm, 10V.

Exit status: 0 done; 2 an argument it cannot use or a filter it cannot design
(the message names the argument); 3 standard output could not be written; 4 out
of memory (nothing is written to standard output).
)";

constexpr QuantityUnit kOhms{"ohm", 0};

struct DesignCommandLine {
  CLI::App app{"", "quorvel-design"};

  DesignCommandLine() {
    declareOptions(app,
                   {kOptions, {&kMaxErrorRow, 1}, {&kValuesRow, 1}, {&kYieldRow, 1}, kSharedOptionRows,
                    kOpAmpSignalRows, kOptionsAfterShared},
                   HelpLayout{kUsage, kDescription, kOptionsHeading, kFooter, 19});
  }
};

// What the options say before they are judged together: each value read on its own.
struct GivenValues {
  std::optional<Response> response;
  std::optional<double> ripple, stop, attenuation, q;
  std::optional<int> order;
  std::string topology;
  bool besselDelay = false, json = false, spice = false, svg = false, csv = false;
  std::optional<ESeries> series;
  bool autoSeries = false;
  std::vector<std::string> given;  // every option's name, in the order given

  bool has(const std::string& name) const {
    for (const std::string& g : given) {
      if (g == name) return true;
    }
    return false;
  }
};

// A number read as a whole, with what it stands for after the reason it is refused.
std::optional<std::string> readNumber(const std::string& name, const std::string& value, const char* what, double* to) {
  std::string why;
  const std::optional<double> x = readDecimal(value, &why);
  if (!x) return name + " " + quotedArgument(value) + " " + why + " (" + what + ")";
  *to = *x;
  return std::nullopt;
}

std::optional<std::string> readPositive(const std::string& name, const std::string& value, QuantityUnit unit,
                                        const char* what, double* to) {
  std::string why;
  const std::optional<double> x = readPositiveQuantity(value, unit, &why);
  if (!x) return name + " " + quotedArgument(value) + " " + why + " (" + what + ")";
  *to = *x;
  return std::nullopt;
}

// Takes one option's value into `o` or `g`; a message when the value cannot be used.
std::optional<std::string> takeValue(const std::string& name, const std::string& value, DesignOptions& o,
                                     GivenValues& g) {
  double x = 0;
  std::optional<std::string> why;
  if (name == "--response") {
    g.response = responseNamed(value);
    if (!g.response) {
      return "--response " + quotedArgument(value) + " is not butterworth, chebyshev, bessel or linkwitz-riley";
    }
  } else if (name == "--ripple") {
    if (!(why = readNumber(name, value, "a Chebyshev's ripple in dB, 0.01 to 3", &x))) g.ripple = x;
  } else if (name == "--order") {
    const std::optional<long long> n = readWholeNumberFrom(value, kLeastOrder, kGreatestOrder);
    if (!n) return "--order " + quotedArgument(value) + " is not a whole number from 1 to 10";
    g.order = static_cast<int>(*n);
  } else if (name == "--stop") {
    if (!(why = readPositive(name, value, kHertz, "the stop band's edge in hertz, above 0", &x))) g.stop = x;
  } else if (name == "--attenuation") {
    if (!(why = readNumber(name, value, "the stop band's attenuation in dB", &x))) g.attenuation = x;
  } else if (name == "--f") {
    why = readPositive(name, value, kHertz, "the cutoff or centre frequency in hertz, above 0", &o.asked.frequencyHz);
  } else if (name == "--gain") {
    if (!(why = readNumber(name, value, "the pass band's gain, as 2", &x))) o.asked.gain = x;
  } else if (name == "--gain-split") {
    if (value == "auto") o.asked.gainSplit = GainSplitChoice::Auto;
    else if (value == "last") o.asked.gainSplit = GainSplitChoice::Last;
    else if (value == "amplifier") o.asked.gainSplit = GainSplitChoice::Amplifier;
    else return "--gain-split " + quotedArgument(value) + " is not auto, last or amplifier";
  } else if (name == "--q") {
    if (!(why = readNumber(name, value, "the band Q", &x))) g.q = x;
  } else if (name == "--topology") {
    g.topology = value;
  } else if (name == "--c") {  // a bare number is microfarads
    why = readPositive(name, value, kMicrofarads, "a capacitor above 0: microfarads, or with a unit as 10n", &x);
    if (!why) o.asked.capacitorFarads = 1e-6 * x;
  } else if (name == "--cap-series") {  // as quorvel-check's: E6 too
    const std::optional<ESeries> s = capacitorSeriesNamed(value);
    if (!s) return "--cap-series " + quotedArgument(value) + " is not a series (E6, E12, E24, E48, E96 or E192)";
    o.asked.capacitorSeries = *s;
  } else if (name == "--impedance") {
    why = readPositive(name, value, kOhms, "a resistance in ohms above 0", &o.asked.impedanceOhms);
  } else if (name == "--series") {
    why = readStandardSeries(value, &g.series, &g.autoSeries);
  } else if (name == "--max-error") {
    why = readMaxError(value, &o.maxError);
  } else if (name == "--yield") {
    why = readYield(value, &o.yield);
  } else if (name == "--fmax") {
    if (!(why = readOpAmpFigure(name, value, &x))) o.fmaxHz = x;
  } else if (name == "--en" || name == "--in") {
    why = readOpAmpNoise(name, value, &o.opAmpNoise);
  } else if (name == "--values") {
    why = readValueSets(value, false, &o.sets);
  } else if (name == "--tolerance") {
    why = readTolerances(value, &o.tolerances);
  } else if (name == "--trials") {
    why = readTrials(value, &o.tolerances);
  } else if (name == "--seed") {
    why = readSeed(value, &o.tolerances);
  } else if (name == "--gbw") {
    if (!(why = readOpAmpFigure(name, value, &x))) o.gbwHz = x;
  } else if (name == "--swing") {
    why = readOpAmpFigure(name, value, &o.swingVpp);
  } else if (name == "--a0") {
    why = readOpenLoopGain(value, &o.openLoopGain);
  } else if (name == "--plot") {
    why = readPlotPanels(value, &o.panels);
  }
  return why;
}

void takeFlag(const std::string& name, GivenValues& g) {
  for (auto [flag, on] : {std::pair{"--bessel-delay", &g.besselDelay}, std::pair{"--json", &g.json},
                          std::pair{"--spice", &g.spice}, std::pair{"--svg", &g.svg}, std::pair{"--csv", &g.csv}}) {
    if (name == flag) *on = true;
  }
}

struct FamilyName {
  const char* name;
  Family family;
};
constexpr FamilyName kFamilies[] = {{"lowpass", Family::LowPass},
                                    {"highpass", Family::HighPass},
                                    {"bandpass", Family::BandPass},
                                    {"bandreject", Family::BandReject}};

// The options judged together, once each has been read: what the family and response need
// and what cannot go with them.
std::optional<std::string> judgeTogether(const std::vector<std::string>& others, const GivenValues& g,
                                         DesignOptions& o) {
  if (others.empty()) return "FAMILY is missing: lowpass, highpass, bandpass or bandreject";
  if (others.size() > 1) {
    return "expected one FAMILY (lowpass, highpass, bandpass or bandreject), got " + std::to_string(others.size()) +
           " arguments";
  }
  const std::string& family = others.front();
  bool known = false;
  for (const FamilyName& f : kFamilies) {
    if (family == f.name) {
      o.asked.family = f.family;
      known = true;
    }
  }
  if (!known) return "FAMILY " + quotedArgument(family) + " is not lowpass, highpass, bandpass or bandreject";
  const bool band = o.asked.family == Family::BandPass || o.asked.family == Family::BandReject;
  if (!g.has("--f")) return "--f is missing: the cutoff or centre frequency in hertz";
  if (band) {
    if (g.has("--gain-split")) return "--gain-split is for lowpass and highpass; a " + family + " is one stage";
    for (const char* name : {"--response", "--order", "--ripple", "--stop", "--attenuation", "--bessel-delay"}) {
      if (g.has(name)) return std::string(name) + " is for lowpass and highpass; a " + family + " is of 2nd order";
    }
    if (!g.q) return "--q is missing: the band Q of a " + family;
    o.asked.q = *g.q;
    o.asked.topology = o.asked.family == Family::BandPass ? Topology::MultipleFeedback : Topology::TwoAmplifier;
    if (!g.topology.empty()) {
      if (g.topology == "mfb") o.asked.topology = Topology::MultipleFeedback;
      else if (g.topology == "pfb") o.asked.topology = Topology::PositiveFeedback;
      else if (g.topology == "two-amplifier") o.asked.topology = Topology::TwoAmplifier;
      else return "--topology " + quotedArgument(g.topology) + " is not mfb, pfb or two-amplifier";
    }
  } else {
    if (g.q) return std::string("--q is for bandpass and bandreject");
    if (!g.response) return std::string("--response is missing: butterworth, chebyshev, bessel or linkwitz-riley");
    o.asked.prototype.response = *g.response;
    if (*g.response == Response::Chebyshev) {
      if (!g.ripple) return std::string("--ripple is missing: a Chebyshev's pass-band ripple in dB (0.01 to 3)");
      o.asked.prototype.rippleDb = *g.ripple;
    } else if (g.ripple) {
      return std::string("--ripple is for a Chebyshev response");
    }
    if (g.besselDelay && *g.response != Response::Bessel) return std::string("--bessel-delay is for a Bessel response");
    o.asked.prototype.besselDelay = g.besselDelay;
    if (g.order && (g.stop || g.attenuation)) {
      return "--order and " + std::string(g.stop ? "--stop" : "--attenuation") +
             " cannot go together: give the order or the mask";
    }
    if (g.order) {
      o.asked.prototype.order = *g.order;
    } else if (g.stop || g.attenuation) {
      if (!g.stop) return std::string("--stop is missing: --attenuation needs the stop band's edge in hertz");
      if (!g.attenuation) return std::string("--attenuation is missing: --stop needs the stop band's attenuation in dB");
      o.asked.mask = Mask{o.asked.frequencyHz, *g.stop, *g.attenuation};
    } else {
      return std::string("--order is missing: give --order N, or a mask with --stop HZ --attenuation DB");
    }
    if (!g.topology.empty()) {
      if (g.topology == "unity") o.asked.topology = Topology::UnityGain;
      else if (g.topology == "equal") o.asked.topology = Topology::EqualComponent;
      else if (g.topology == "mfb") o.asked.topology = Topology::MultipleFeedback;
      else return "--topology " + quotedArgument(g.topology) + " is not unity, equal or mfb";
    }
  }
  const int outputs = g.json + g.spice + g.svg + g.csv;
  if (outputs > 1 && !(outputs == 2 && g.json && g.spice)) {  // --json --spice: the netlist inside JSON
    std::string names;
    for (const auto& [on, flag] : {std::pair{g.spice, "--spice"}, std::pair{g.svg, "--svg"}, std::pair{g.csv, "--csv"},
                                   std::pair{g.json, "--json"}}) {
      if (on) names += std::string(names.empty() ? "" : " and ") + flag;
    }
    return names + " cannot go together: each writes the whole output";
  }
  o.output = g.json && g.spice ? DesignOutput::SpiceJson : g.json ? DesignOutput::Json
           : g.spice ? DesignOutput::Spice : g.svg ? DesignOutput::Svg : g.csv ? DesignOutput::Csv
           : DesignOutput::Report;
  if (g.has("--plot") && !g.svg && !g.csv) return std::string("--plot chooses the panels of --svg and --csv");
  if (g.series) o.series = *g.series;
  o.autoSeries = g.autoSeries;
  o.maxErrorGiven = g.has("--max-error");
  const std::optional<ValueSetName> firstValues =
      o.sets.empty() ? std::nullopt : std::optional<ValueSetName>(o.sets.front());
  if (auto why = judgeSeriesAndYield(o.yield.has_value(), g.has("--tolerance"), o.autoSeries, firstValues)) return why;
  if (!o.sets.empty()) {
    if (o.sets.size() > 1 && !g.svg && !g.csv) {
      return std::string("--values names several sets, which only --svg and --csv draw");
    }
    const ValueSetName& first = o.sets.front();
    if (first.kind == ValueSetName::Kind::Series) {
      if (g.series && first.series != *g.series) {
        return "--values " + first.text() + " and --series " + seriesName(*g.series) + " name different series";
      }
      o.series = first.series;
    }
  }
  o.toleranceGiven = g.has("--tolerance") || g.has("--trials") || g.has("--seed");
  return std::nullopt;
}

}  // namespace

std::optional<DesignOptions> parseDesignOptions(const std::vector<std::string>& args, std::string* error) {
  DesignOptions o;
  DesignCommandLine line;
  const CommandLine read = readCommandLine(line.app, args);
  // --help and --version win over every other argument, even one refused.
  o.help = line.app.get_option("--help")->count() > 0;
  o.version = !o.help && line.app.get_option("--version")->count() > 0;
  if (o.help || o.version) return o;
  auto fail = [&](const std::string& message) {
    *error = message;
    return std::nullopt;
  };
  if (!read.error.empty()) return fail(read.error);
  GivenValues given;
  for (const CLI::Option* option : read.options) {  // each value on its own, in the order given
    const std::string name = optionName(*option);
    given.given.push_back(name);
    if (option->get_items_expected_max() == 0) {
      takeFlag(name, given);
    } else if (auto why = takeValue(name, option->results().at(0), o, given)) {
      return fail(*why);
    }
  }
  if (auto why = judgeTogether(read.others, given, o)) return fail(*why);
  return o;
}

std::string designHelpText() {
  DesignCommandLine line;
  return line.app.help();
}

}  // namespace quorvel
