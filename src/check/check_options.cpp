#include "check/check_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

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

std::optional<std::string> tolerancePart(const std::string& text, const char* which, double* fraction) {
  const std::optional<double> x = decimal(text);
  if (!x) return std::string("the ") + which + " tolerance " + quoted(text) + " is not a number";
  if (*x < 0) return std::string("the ") + which + " tolerance " + quoted(text) + " is negative";
  if (*x > kMostTolerancePercent) return std::string("the ") + which + " tolerance " + quoted(text) + " is over 50 %";
  *fraction = *x / 100;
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
    const bool takesValue = name == "--series" || name == "--values" || name == "--tolerance" ||
                            name == "--trials" || name == "--seed";
    const bool flag = name == "--spice" || name == "--json" || name == "--help" || name == "-h";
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
    } else if (name == "--series") {
      o.series = seriesNamed(value);
      if (!o.series) return fail("--series " + quoted(value) + " is not a series (E12, E24, E48, E96 or E192)");
    } else if (name == "--values") {
      o.values = valueSetNamed(value);
      if (!o.values) return fail("--values " + quoted(value) + " is not a value set (" + valueSetNames() + ")");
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
    if (name != "--help" && name != "-h" && name != "--json" && name != "--series" && !o.reportOnly) {
      o.reportOnly = true;
      o.firstReportOption = name;
    }
  }
  o.positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  if (o.series && o.values && o.values->kind == ValueSetName::Kind::Series && o.values->series != *o.series) {
    return fail("--values " + o.values->text() + " and --series " + seriesName(*o.series) +
                " name different series");
  }
  return o;
}

}  // namespace quorvel
