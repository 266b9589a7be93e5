#include "check/check_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "check/argument_text.h"

namespace quorvel {

namespace {

constexpr double kMostTolerancePercent = 50;
constexpr long long kMostTrials = 1000000;

bool isNumberLike(const std::string& a) {
  return a.size() > 1 && a[0] == '-' && ((a[1] >= '0' && a[1] <= '9') || a[1] == '.');
}

std::string quoted(const std::string& s) { return "\"" + shown(s) + "\""; }

// A plain decimal number, the whole text; nothing otherwise.
std::optional<double> decimal(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double x = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(x)) return std::nullopt;
  return x;
}

// A whole number of decimal digits only, within [low, high].
std::optional<unsigned long long> wholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  errno = 0;
  char* end = nullptr;
  const unsigned long long x = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return x;
}

// A per cent above 0 and at most 100, as a fraction; nothing otherwise.
std::optional<double> percentFraction(const std::string& text) {
  const std::optional<double> p = decimal(text);
  if (!p || !(*p > 0) || *p > 100) return std::nullopt;
  return *p / 100;
}

std::optional<std::string> tolerancePart(const std::string& text, const char* which, double* fraction) {
  const std::optional<double> x = decimal(text);
  if (!x) return std::string("the ") + which + " tolerance " + quoted(text) + " is not a number";
  if (*x < 0) return std::string("the ") + which + " tolerance " + quoted(text) + " is negative";
  if (*x > kMostTolerancePercent) return std::string("the ") + which + " tolerance " + quoted(text) + " is over 50 %";
  *fraction = *x / 100;
  return std::nullopt;
}

// A positive finite number (1E6, 2.5e5, 100000), perhaps with k, M or G for thousands,
// millions or billions (100k, 2.5M); otherwise why not.
std::optional<double> positiveValue(const std::string& text, std::string* why) {
  errno = 0;
  char* end = nullptr;
  double x = text.empty() || text.find_first_of("xXpPnN") != std::string::npos ? NAN : std::strtod(text.c_str(), &end);
  const char* last = text.c_str() + text.size();
  if (end && end + 1 == last && std::isfinite(x)) {
    switch (*end) {
      case 'k': x *= 1e3; ++end; break;
      case 'M': x *= 1e6; ++end; break;
      case 'G': x *= 1e9; ++end; break;
      default: break;
    }
  }
  if (!end || end != last || std::isnan(x)) {
    *why = "is not a number";
  } else if (std::isinf(x) || errno == ERANGE) {
    *why = "is out of range";
  } else if (x == 0) {
    *why = "is zero";
  } else if (x < 0) {
    *why = "is negative";
  } else {
    return x;
  }
  return std::nullopt;
}

}  // namespace

ESeries CheckOptions::reportSeries() const {
  if (series) return *series;
  if (values && values->kind == ValueSetName::Kind::Series) return values->series;
  return ESeries::E96;
}

std::optional<CheckOptions> parseCheckOptions(const std::vector<std::string>& args, std::string* error) {
  CheckOptions o;
  std::vector<std::string> seen;
  auto fail = [&](const std::string& message) {
    *error = message;
    return std::nullopt;
  };
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 2 || a[0] != '-' || isNumberLike(a)) break;  // LABEL C F begin
    std::string name = a, value;
    bool hasValue = false;
    if (const auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    const bool takesValue = name == "--series" || name == "--max-error" || name == "--values" || name == "--tolerance" ||
                            name == "--trials" || name == "--seed" || name == "--gbw" || name == "--swing" || name == "--fmax" ||
                            name == "--en" || name == "--in" || name == "--plot" || name == "--yield" || name == "--cap-series" ||
                            name == "--a0";
    const bool flag = name == "--spice" || name == "--svg" || name == "--csv" || name == "--json" ||
                      name == "--help" || name == "-h";
    if (!takesValue && !flag) return fail("unknown option " + quoted(a));
    if (flag && hasValue) return fail("option " + name + " takes no value");
    for (const std::string& s : seen) {
      if (s == name) return fail("option " + name + " is given twice");
    }
    seen.push_back(name);
    if (takesValue && !hasValue) {
      if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
      value = args[++i];
    }
    if (name == "--help" || name == "-h") {
      o.help = true;  // wins whatever follows it
      return o;
    } else if (name == "--json") {
      o.json = true;
    } else if (name == "--spice") {
      o.spice = true;
    } else if (name == "--svg") {
      o.svg = true;
    } else if (name == "--csv") {
      o.csv = true;
    } else if (name == "--a0") {
      const std::optional<double> db = decimal(value);
      if (!db) return fail("--a0 " + quoted(value) + " is not a number (the open-loop gain in dB)");
      if (!(*db > 0) || *db > 300) return fail("--a0 " + quoted(value) + " is not above 0 dB and at most 300 dB");
      o.openLoopGain = std::pow(10.0, *db / 20);
    } else if (name == "--gbw" || name == "--swing" || name == "--fmax") {
      const char* unit = name == "--swing" ? "volts peak to peak" : "hertz";
      std::string why;
      const std::optional<double> v = positiveValue(value, &why);
      if (!v) return fail(name + " " + quoted(value) + " " + why + " (a value in " + unit + " above 0)");
      if (name == "--gbw") {
        o.gbwHz = *v;
      } else if (name == "--fmax") {
        o.fmaxHz = *v;
      } else {
        o.swingVpp = *v;
      }
    } else if (name == "--cap-series") {
      o.capacitorSeries = capacitorSeriesNamed(value);
      if (!o.capacitorSeries) {
        return fail("--cap-series " + quoted(value) + " is not a series (E6, E12, E24, E48, E96 or E192)");
      }
    } else if (name == "--yield") {
      o.yield = percentFraction(value);
      if (!o.yield) return fail("--yield " + quoted(value) + " is not a number above 0 and at most 100 (per cent of builds)");
    } else if (name == "--plot") {
      PlotPanels panels{false, false, false};
      std::size_t from = 0;
      for (;;) {
        const std::size_t comma = value.find(',', from);
        const std::string one = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (one == "bode" || one == "all") panels.bode = true;
        if (one == "delay" || one == "all") panels.delay = true;
        if (one == "step" || one == "all") panels.step = true;
        if (one != "bode" && one != "delay" && one != "step" && one != "all") {
          return fail("--plot " + quoted(one) + " is not a panel (bode, delay, step or all)");
        }
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      o.panels = panels;
    } else if (name == "--en" || name == "--in") {
      const std::optional<double> x = decimal(value);
      const char* unit = name == "--en" ? "nV" : "pA";
      if (!x || !(*x >= 0) || *x > 1e6) {
        return fail(name + " " + quoted(value) + " is not a number from 0 to 1000000 (" + unit + " per root hertz)");
      }
      (name == "--en" ? o.opAmpNoise.voltage : o.opAmpNoise.current) = *x * (name == "--en" ? 1e-9 : 1e-12);
    } else if (name == "--series") {
      o.series = seriesNamed(value);
      o.autoSeries = value == "auto";
      if (!o.series && !o.autoSeries) {
        return fail("--series " + quoted(value) + " is not a series (E12, E24, E48, E96, E192 or auto)");
      }
    } else if (name == "--max-error") {
      const std::optional<double> p = percentFraction(value);
      if (!p) return fail("--max-error " + quoted(value) + " is not a number above 0 and at most 100 (per cent)");
      o.maxError = *p;
    } else if (name == "--values") {
      std::size_t from = 0;
      for (;;) {  // one name, or several between commas
        const std::size_t comma = value.find(',', from);
        const std::string one = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const std::optional<ValueSetName> set = valueSetNamed(one);
        if (!set) return fail("--values " + quoted(one) + " is not a value set (" + valueSetNames() + ")");
        for (const ValueSetName& seenSet : o.plotSets) {
          if (seenSet.text() == set->text()) return fail("--values names " + one + " twice");
        }
        o.plotSets.push_back(*set);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      o.values = o.plotSets.front();
    } else if (name == "--tolerance") {
      const auto comma = value.find(',');
      if (comma == std::string::npos) {
        return fail("--tolerance " + quoted(value) + " needs two numbers, R,C in per cent (as 1,5)");
      }
      if (auto why = tolerancePart(value.substr(0, comma), "resistor", &o.tolerances.resistorTolerance)) {
        return fail("--tolerance " + quoted(value) + ": " + *why);
      }
      if (auto why = tolerancePart(value.substr(comma + 1), "capacitor", &o.tolerances.capacitorTolerance)) {
        return fail("--tolerance " + quoted(value) + ": " + *why);
      }
    } else if (name == "--trials") {
      const auto n = wholeNumber(value);
      if (!n || *n < 1 || *n > static_cast<unsigned long long>(kMostTrials)) {
        return fail("--trials " + quoted(value) + " is not a whole number from 1 to 1000000");
      }
      o.tolerances.trials = static_cast<int>(*n);
    } else if (name == "--seed") {
      const auto n = wholeNumber(value);
      if (!n) return fail("--seed " + quoted(value) + " is not a whole number (0 to 18446744073709551615)");
      o.tolerances.seed = *n;
    }
    if (name == "--tolerance" || name == "--trials" || name == "--seed") o.toleranceGiven = true;
    if (name != "--help" && name != "-h" && name != "--json" && name != "--series" &&
        name != "--max-error" && !o.reportOnly) {
      o.reportOnly = true;
      o.firstReportOption = name;
    }
  }
  o.positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  const int outputs = (o.spice ? 1 : 0) + (o.svg ? 1 : 0) + (o.csv ? 1 : 0) + (o.json ? 1 : 0);
  if (outputs > 1) {
    std::string names;
    for (const auto& [on, optionName] : {std::pair{o.spice, "--spice"}, std::pair{o.svg, "--svg"},
                                         std::pair{o.csv, "--csv"}, std::pair{o.json, "--json"}}) {
      if (on) names += std::string(names.empty() ? "" : " and ") + optionName;
    }
    if (!(outputs == 2 && o.json && o.spice)) {  // --json --spice: the netlist inside JSON
      return fail(names + " cannot go together: each writes the whole output");
    }
  }
  if (o.panels && !o.svg && !o.csv) return fail("--plot chooses the panels of --svg and --csv");
  for (const std::string& s : seen) {
    if (o.yield && s == "--tolerance") return fail("--yield chooses the tolerances: it cannot go with --tolerance");
  }
  if (o.plotSets.size() > 1 && !o.svg && !o.csv) {
    return fail("--values " + quoted(o.plotSets.front().text() + ",...") +
                " names several sets, which only --svg and --csv draw");
  }
  if (o.autoSeries && o.values && o.values->kind == ValueSetName::Kind::Series) {
    return fail("--values " + o.values->text() + " and --series auto name different series");
  }
  if (o.series && o.values && o.values->kind == ValueSetName::Kind::Series && o.values->series != *o.series) {
    return fail("--values " + o.values->text() + " and --series " + seriesName(*o.series) +
                " name different series");
  }
  return o;
}

}  // namespace quorvel
