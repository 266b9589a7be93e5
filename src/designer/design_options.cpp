#include "designer/design_options.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "cli/argument_text.h"
#include "cli/quantity.h"

namespace quorvel {

ValueSetName DesignOptions::builtSet() const {
  if (!sets.empty()) return sets.front();
  return ValueSetName{ValueSetName::Kind::Series, series};
}

namespace {

std::string inQuotes(const std::string& s) { return "\"" + shown(s) + "\""; }

struct Failure {
  std::string message;
};

// A positive quantity in `unit`'s bare scale (10n in microfarads: 0.01; 12.5kHz: 12500).
double positive(const std::string& option, const std::string& text, QuantityUnit unit, const char* what) {
  const QuantityValue q = readQuantity(text, unit);
  if (!q.value || !(*q.value > 0)) throw Failure{option + " " + inQuotes(text) + " is not " + what};
  return *q.value;
}

constexpr QuantityUnit kOhms{"ohm", 0};

long long whole(const std::string& option, const std::string& text, long long low, long long high) {
  char* end = nullptr;
  errno = 0;
  const long long n = text.empty() || text.find_first_not_of("0123456789") != std::string::npos
                          ? low - 1 : std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || n < low || n > high) {
    throw Failure{option + " " + inQuotes(text) + " is not a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high)};
  }
  return n;
}

// A plain decimal number, the whole text.
double number(const std::string& option, const std::string& text, const char* what) {
  char* end = nullptr;
  errno = 0;
  const double x = text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos
                       ? NAN : std::strtod(text.c_str(), &end);
  if (std::isnan(x) || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(x)) {
    throw Failure{option + " " + inQuotes(text) + " is not " + what};
  }
  return x;
}

ESeries seriesOf(const std::string& option, const std::string& text) {
  const std::optional<ESeries> s = seriesNamed(text);
  if (!s) throw Failure{option + " " + inQuotes(text) + " is not a series (E12, E24, E48, E96 or E192)"};
  return *s;
}

}  // namespace

std::optional<DesignOptions> parseDesignOptions(const std::vector<std::string>& args, std::string* error) {
  DesignOptions o;
  CLI::App app{"quorvel-design"};
  app.set_help_flag();
  std::string family, response, ripple, order, stop, attenuation, f, gain, q, c, topology, capSeries, series,
      impedance, values, tolerance, trials, seed, gbw, swing, a0;
  bool json = false, spice = false, svg = false, csv = false, besselDelay = false;
  app.add_option("family", family);
  app.add_flag("--help,-h", o.help);
  app.add_flag("--version", o.version);
  for (auto& [name, target] : std::initializer_list<std::pair<const char*, std::string*>>{
           {"--response", &response}, {"--ripple", &ripple}, {"--order", &order}, {"--stop", &stop},
           {"--attenuation", &attenuation}, {"--f", &f}, {"--gain", &gain}, {"--q", &q}, {"--c", &c},
           {"--topology", &topology}, {"--cap-series", &capSeries}, {"--series", &series},
           {"--impedance", &impedance}, {"--values", &values}, {"--tolerance", &tolerance}, {"--trials", &trials},
           {"--seed", &seed}, {"--gbw", &gbw}, {"--swing", &swing}, {"--a0", &a0}}) {
    app.add_option(name, *target);
  }
  app.add_flag("--bessel-delay", besselDelay);
  app.add_flag("--json", json);
  app.add_flag("--spice", spice);
  app.add_flag("--svg", svg);
  app.add_flag("--csv", csv);
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11's own words name the argument ("The following argument was not expected: -x").
    *error = e.what();
    return std::nullopt;
  }
  if (o.help || o.version) return o;
  try {
    if (family.empty()) throw Failure{"FAMILY is missing: lowpass, highpass, bandpass or bandreject"};
    const std::pair<const char*, Family> families[] = {{"lowpass", Family::LowPass}, {"highpass", Family::HighPass},
                                                       {"bandpass", Family::BandPass}, {"bandreject", Family::BandReject}};
    bool known = false;
    for (const auto& [name, fam] : families) {
      if (family == name) {
        o.asked.family = fam;
        known = true;
      }
    }
    if (!known) throw Failure{"FAMILY " + inQuotes(family) + " is not lowpass, highpass, bandpass or bandreject"};
    const bool band = o.asked.family == Family::BandPass || o.asked.family == Family::BandReject;
    if (f.empty()) throw Failure{"--f is missing: the cutoff or centre frequency in hertz"};
    o.asked.frequencyHz = positive("--f", f, kHertz, "a frequency above 0 Hz");
    if (!gain.empty()) o.asked.gain = number("--gain", gain, "a number (the pass band's gain, as 2)");
    if (!c.empty()) {  // bare: microfarads
      o.asked.capacitorFarads = 1e-6 * positive("--c", c, kMicrofarads, "a capacitor above 0 (as .01, 10n or 4.7nF)");
    }
    if (!capSeries.empty()) o.asked.capacitorSeries = seriesOf("--cap-series", capSeries);
    if (!impedance.empty()) o.asked.impedanceOhms = positive("--impedance", impedance, kOhms, "a resistance above 0 ohms");
    if (band) {
      for (const auto& [name, text] : {std::pair{"--response", &response}, std::pair{"--order", &order},
                                       std::pair{"--ripple", &ripple}, std::pair{"--stop", &stop},
                                       std::pair{"--attenuation", &attenuation}}) {
        if (!text->empty()) throw Failure{std::string(name) + " is for lowpass and highpass; a " + family + " is of 2nd order"};
      }
      if (q.empty()) throw Failure{"--q is missing: the band Q of a " + family};
      o.asked.q = number("--q", q, "a number (the band Q)");
      o.asked.topology = o.asked.family == Family::BandPass ? Topology::MultipleFeedback : Topology::TwoAmplifier;
      if (!topology.empty()) {
        if (topology == "mfb") o.asked.topology = Topology::MultipleFeedback;
        else if (topology == "pfb") o.asked.topology = Topology::PositiveFeedback;
        else if (topology == "two-amplifier") o.asked.topology = Topology::TwoAmplifier;
        else throw Failure{"--topology " + inQuotes(topology) + " is not mfb, pfb or two-amplifier"};
      }
    } else {
      if (!q.empty()) throw Failure{"--q is for bandpass and bandreject"};
      if (response.empty()) throw Failure{"--response is missing: butterworth, chebyshev, bessel or linkwitz-riley"};
      const std::optional<Response> r = responseNamed(response);
      if (!r) throw Failure{"--response " + inQuotes(response) + " is not butterworth, chebyshev, bessel or linkwitz-riley"};
      o.asked.prototype.response = *r;
      if (*r == Response::Chebyshev) {
        if (ripple.empty()) throw Failure{"--ripple is missing: a Chebyshev's pass-band ripple in dB (0.01 to 3)"};
        o.asked.prototype.rippleDb = number("--ripple", ripple, "a number of decibels (0.01 to 3)");
      } else if (!ripple.empty()) {
        throw Failure{"--ripple is for a Chebyshev response"};
      }
      if (besselDelay && *r != Response::Bessel) throw Failure{"--bessel-delay is for a Bessel response"};
      o.asked.prototype.besselDelay = besselDelay;
      if (!order.empty() && (!stop.empty() || !attenuation.empty())) {
        throw Failure{"--order and " + std::string(stop.empty() ? "--attenuation" : "--stop") +
                      " cannot go together: give the order or the mask"};
      }
      if (!order.empty()) {
        o.asked.prototype.order = static_cast<int>(whole("--order", order, 1, 10));
      } else if (!stop.empty() || !attenuation.empty()) {
        if (stop.empty()) throw Failure{"--stop is missing: --attenuation needs the stop band's edge in hertz"};
        if (attenuation.empty()) throw Failure{"--attenuation is missing: --stop needs the stop band's attenuation in dB"};
        o.asked.mask = Mask{o.asked.frequencyHz, positive("--stop", stop, kHertz, "a frequency above 0 Hz"),
                           number("--attenuation", attenuation, "a number of decibels")};
      } else {
        throw Failure{"--order is missing: give --order N, or a mask with --stop HZ --attenuation DB"};
      }
      if (!topology.empty()) {
        if (topology == "unity") o.asked.topology = Topology::UnityGain;
        else if (topology == "equal") o.asked.topology = Topology::EqualComponent;
        else if (topology == "mfb") o.asked.topology = Topology::MultipleFeedback;
        else throw Failure{"--topology " + inQuotes(topology) + " is not unity, equal or mfb"};
      }
    }
    const int outputs = json + spice + svg + csv;
    if (outputs > 1) throw Failure{"--json, --spice, --svg and --csv cannot go together: each writes the whole output"};
    o.output = json ? DesignOutput::Json : spice ? DesignOutput::Spice : svg ? DesignOutput::Svg
             : csv ? DesignOutput::Csv : DesignOutput::Report;
    if (!series.empty()) o.series = seriesOf("--series", series);
    if (!values.empty()) {
      std::size_t from = 0;
      for (;;) {
        const std::size_t comma = values.find(',', from);
        const std::string one = values.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const std::optional<ValueSetName> set = valueSetNamed(one);
        if (!set || set->kind == ValueSetName::Kind::Table) {
          throw Failure{"--values " + inQuotes(one) + " is not a value set (exact, E12, E24, E48, E96 or E192)"};
        }
        for (const ValueSetName& s : o.sets) {
          if (s.text() == set->text()) throw Failure{"--values names " + one + " twice"};
        }
        o.sets.push_back(*set);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      if (o.sets.size() > 1 && !svg && !csv) throw Failure{"--values names several sets, which only --svg and --csv draw"};
      if (o.sets.front().kind == ValueSetName::Kind::Series) {
        if (!series.empty() && o.sets.front().series != o.series) {
          throw Failure{"--values " + o.sets.front().text() + " and --series " + series + " name different series"};
        }
        o.series = o.sets.front().series;
      }
    }
    if (!tolerance.empty()) {
      const std::size_t comma = tolerance.find(',');
      if (comma == std::string::npos) throw Failure{"--tolerance " + inQuotes(tolerance) + " needs two numbers, R,C in per cent (as 1,5)"};
      const double r = number("--tolerance", tolerance.substr(0, comma), "R,C in per cent");
      const double k = number("--tolerance", tolerance.substr(comma + 1), "R,C in per cent");
      if (r < 0 || r > 50 || k < 0 || k > 50) throw Failure{"--tolerance " + inQuotes(tolerance) + " is not within 0 to 50 %"};
      o.tolerances.resistorTolerance = r / 100;
      o.tolerances.capacitorTolerance = k / 100;
    }
    if (!trials.empty()) o.tolerances.trials = static_cast<int>(whole("--trials", trials, 1, 1000000));
    if (!seed.empty()) o.tolerances.seed = static_cast<std::uint64_t>(whole("--seed", seed, 0, 9223372036854775807LL));
    o.toleranceGiven = !tolerance.empty() || !trials.empty() || !seed.empty();
    if (!gbw.empty()) o.gbwHz = positive("--gbw", gbw, kHertz, "a frequency above 0 Hz");
    if (!swing.empty()) o.swingVpp = positive("--swing", swing, kVolts, "a voltage above 0");
    if (!a0.empty()) {
      const double db = number("--a0", a0, "a number of decibels");
      if (!(db > 0) || db > 300) throw Failure{"--a0 " + inQuotes(a0) + " is not above 0 dB and at most 300 dB"};
      o.openLoopGain = std::pow(10.0, db / 20);
    }
  } catch (const Failure& failure) {
    *error = failure.message;
    return std::nullopt;
  }
  return o;
}

}  // namespace quorvel

namespace quorvel {

std::string designHelpText() {
  return R"(Usage: quorvel-design lowpass|highpass --response R [--ripple DB]
                      (--order N | --stop HZ --attenuation DB) --f HZ [OPTIONS]
       quorvel-design bandpass|bandreject --f HZ --q Q [OPTIONS]
       quorvel-design --help | --version

Designs an op-amp active RC filter from what you ask for: the stages of the
ideal prototype by rising Q, each stage's exact values, then standard values,
tolerances, sensitivities and what the op-amps need, as quorvel-check reports
them, and a text schematic of the whole cascade. Options stand in any order.

  --response R     butterworth, chebyshev, bessel or linkwitz-riley (even
                   orders)
  --ripple DB      a Chebyshev's ripple, 0.01 to 3 dB (F: the ripple-band edge)
  --order N        1 to 10; odd orders end with a buffered first-order stage
  --stop HZ --attenuation DB
                   instead of --order: the least order that falls DB at HZ,
                   the pass band at F within 3 dB (Butterworth) or the ripple
                   (Chebyshev)
  --bessel-delay   Bessel normalised to its delay: F = 1 / (2 pi t0); else F is
                   its -3 dB point
  --f HZ           the cutoff (low-pass, high-pass) or centre frequency
  --gain G         the pass-band gain (default 1; equal-component: what its
                   stages give)
  --q Q            the band Q of a band-pass or band-reject
  --topology T     low-pass: unity (Sallen-Key unity gain, default), equal
                   (Sallen-Key equal-component) or mfb (multiple feedback);
                   high-pass: unity or equal; band-pass: mfb (default) or pfb
                   (positive feedback)
  --c C            every stage's capacitor: microfarads, or with a unit (10n,
                   4.7nF, .01u); default: for each stage the capacitors from
                   --cap-series that put its resistors nearest --impedance
  --cap-series S   the capacitors' series: E12 (default), E24, E48, E96, E192
  --impedance OHMS the resistance the capacitors are chosen for (default 10k)
  --series S       the standard values' series (default E96)
  --values SET     exact, E12, E24, E48, E96 or E192: the set --spice writes
                   and the tolerances are run on (default: the --series set);
                   for --svg and --csv a list, as exact,E96 (default exact)
  --tolerance R,C  --trials N  --seed S  --gbw HZ  --swing VPP  --a0 DB
                   as in quorvel-check
  --json           the report as one JSON document
  --spice          the netlist of the set, for ngspice -b
  --svg, --csv     the Bode plot, or its numbers
HZ, OHMS and VPP may carry a prefix and unit (12.5kHz, 10k, 2.2Mohm).

Exit status: 0 done; 2 an argument it cannot use or a filter it cannot design
(the message names the argument); 3 standard output could not be written; 4 out
of memory (nothing is written to standard output).
)";
}

}  // namespace quorvel
