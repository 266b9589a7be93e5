#include "check/option_values.h"

#include <cmath>
#include <cstdio>

#include "cli/argument_text.h"
#include "cli/option_value.h"

namespace quorvel {

namespace {

constexpr double kMostTolerancePercent = 50;
constexpr long long kMostTrials = 1000000;
constexpr double kMostOpenLoopDb = 300;

std::optional<std::string> tolerancePart(const std::string& text, const char* which, double* fraction) {
  std::string why;
  const std::optional<double> x = readDecimal(text, &why);
  const std::string part = std::string("the ") + which + " tolerance " + quotedArgument(text);
  if (!x) return part + " " + why;
  if (*x < 0) return part + " is negative";
  if (*x > kMostTolerancePercent) return part + " is over 50 %";
  *fraction = *x / 100;
  return std::nullopt;
}

// A per cent above 0 and at most 100, as a fraction; nothing otherwise.
std::optional<double> percentFraction(const std::string& text) {
  std::string why;
  const std::optional<double> p = readDecimal(text, &why);
  if (!p || !(*p > 0) || *p > 100) return std::nullopt;
  return *p / 100;
}

}  // namespace

std::optional<std::string> readStandardSeries(const std::string& value, std::optional<ESeries>* series,
                                              bool* autoSeries) {
  *series = seriesNamed(value);
  *autoSeries = value == "auto";
  if (!*series && !*autoSeries) {
    return "--series " + quotedArgument(value) + " is not a series (E12, E24, E48, E96, E192 or auto)";
  }
  return std::nullopt;
}

std::optional<std::string> readMaxError(const std::string& value, double* maxError) {
  const std::optional<double> p = percentFraction(value);
  if (!p) return "--max-error " + quotedArgument(value) + " is not a number above 0 and at most 100 (per cent)";
  *maxError = *p;
  return std::nullopt;
}

std::optional<std::string> readYield(const std::string& value, std::optional<double>* yield) {
  const std::optional<double> p = percentFraction(value);
  if (!p) return "--yield " + quotedArgument(value) + " is not a number above 0 and at most 100 (per cent of builds)";
  *yield = p;
  return std::nullopt;
}

namespace {

std::optional<std::string> readDecibels(const std::string& name, const std::string& value, double most,
                                        const char* what, double* db) {
  std::string why;
  const std::optional<double> x = readDecimal(value, &why);
  if (!x || !(*x > 0) || *x > most) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", most);
    return name + " " + quotedArgument(value) + " is not a number above 0 and at most " + limit + " (" + what + ")";
  }
  *db = *x;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> readPassRipple(const std::string& value, double* db) {
  return readDecibels("--pass-ripple", value, 20, "dB of pass-band variation", db);
}

std::optional<std::string> readRejection(const std::string& value, double* db) {
  return readDecibels("--rejection", value, 200, "dB below the pass band at F", db);
}

std::optional<std::string> readAttenuation(const std::string& value, double* db) {
  return readDecibels("--attenuation", value, 300, "dB below the pass band", db);
}

std::optional<std::string> readOpAmpNoise(const std::string& name, const std::string& value, OpAmpNoise* noise) {
  const bool voltage = name == "--en";
  std::string why;
  const std::optional<double> x = readDecimal(value, &why);
  if (!x || !(*x >= 0) || *x > 1e6) {
    return name + " " + quotedArgument(value) + " is not a number from 0 to 1000000 (" + (voltage ? "nV" : "pA") +
           " per root hertz)";
  }
  (voltage ? noise->voltage : noise->current) = *x * (voltage ? 1e-9 : 1e-12);
  return std::nullopt;
}

std::optional<std::string> judgeSeriesAndYield(bool yield, bool toleranceGiven, bool autoSeries,
                                               const std::optional<ValueSetName>& firstValues) {
  if (yield && toleranceGiven) return std::string("--yield chooses the tolerances: it cannot go with --tolerance");
  if (autoSeries && firstValues && firstValues->kind == ValueSetName::Kind::Series) {
    return "--values " + firstValues->text() + " and --series auto name different series";
  }
  return std::nullopt;
}

std::optional<std::string> readOpAmpFigure(const std::string& name, const std::string& value, double* to) {
  const bool volts = name == "--swing";
  std::string why;
  const std::optional<double> v = readPositiveQuantity(value, volts ? kVolts : kHertz, &why);
  if (!v) {
    return name + " " + quotedArgument(value) + " " + why + " (a value in " +
           (volts ? "volts peak to peak" : "hertz") + " above 0)";
  }
  *to = *v;
  return std::nullopt;
}

std::optional<std::string> readNoiseBand(const std::string& value, std::optional<NoiseBand>* band) {
  const std::size_t comma = value.find(',');
  const std::string what = " (two frequencies in hertz, the lower first, as 20,20k)";
  if (comma == std::string::npos) return "--noise-band " + quotedArgument(value) + " is not LO,HI" + what;
  std::string why;
  const std::optional<double> lo = readPositiveQuantity(value.substr(0, comma), kHertz, &why);
  const std::optional<double> hi = readPositiveQuantity(value.substr(comma + 1), kHertz, &why);
  if (!lo || !hi || !(*lo < *hi)) return "--noise-band " + quotedArgument(value) + " is not LO,HI" + what;
  *band = NoiseBand{*lo, *hi};
  return std::nullopt;
}

std::optional<std::string> readOpenLoopGain(const std::string& value, double* gain) {
  std::string why;
  const std::optional<double> db = readDecimal(value, &why);
  if (!db) return "--a0 " + quotedArgument(value) + " " + why + " (the open-loop gain in dB)";
  if (!(*db > 0) || *db > kMostOpenLoopDb) {
    return "--a0 " + quotedArgument(value) + " is not above 0 dB and at most 300 dB";
  }
  *gain = std::pow(10.0, *db / 20);
  return std::nullopt;
}

std::optional<std::string> readValueSets(const std::string& value, bool withTable, std::vector<ValueSetName>* sets) {
  std::vector<ValueSetName> named;
  for (const std::string& one : commaSeparated(value)) {
    const std::optional<ValueSetName> set = valueSetNamed(one);
    if (!set || (!withTable && set->kind == ValueSetName::Kind::Table)) {
      return "--values " + quotedArgument(one) + " is not a value set (" +
             (withTable ? valueSetNames() : "exact, E12, E24, E48, E96 or E192") + ")";
    }
    for (const ValueSetName& seen : named) {
      if (seen.text() == set->text()) return "--values names " + one + " twice";
    }
    named.push_back(*set);
  }
  *sets = named;
  return std::nullopt;
}

std::optional<std::string> readTolerances(const std::string& value, ToleranceRun* run) {
  const auto comma = value.find(',');
  if (comma == std::string::npos) {
    return "--tolerance " + quotedArgument(value) + " needs two numbers, R,C in per cent (as 1,5)";
  }
  ToleranceRun read = *run;
  if (auto why = tolerancePart(value.substr(0, comma), "resistor", &read.resistorTolerance)) {
    return "--tolerance " + quotedArgument(value) + ": " + *why;
  }
  if (auto why = tolerancePart(value.substr(comma + 1), "capacitor", &read.capacitorTolerance)) {
    return "--tolerance " + quotedArgument(value) + ": " + *why;
  }
  *run = read;
  return std::nullopt;
}

std::optional<std::string> readTrials(const std::string& value, ToleranceRun* run) {
  const std::optional<long long> n = readWholeNumberFrom(value, 1, kMostTrials);
  if (!n) return "--trials " + quotedArgument(value) + " is not a whole number from 1 to 1000000";
  run->trials = static_cast<int>(*n);
  return std::nullopt;
}

std::optional<std::string> readSeed(const std::string& value, ToleranceRun* run) {
  std::string why;
  const std::optional<unsigned long long> n = readWholeNumber(value, &why);
  if (!n) return "--seed " + quotedArgument(value) + " " + why + " (a whole number from 0 to 18446744073709551615)";
  run->seed = *n;
  return std::nullopt;
}

std::optional<std::string> readPlotPanels(const std::string& value, PlotPanels* panels) {
  PlotPanels read{false, false, false};
  for (const std::string& one : commaSeparated(value)) {
    if (one != "bode" && one != "delay" && one != "step" && one != "all") {
      return "--plot " + quotedArgument(one) + " is not a panel (bode, delay, step or all)";
    }
    read.bode = read.bode || one == "bode" || one == "all";
    read.delay = read.delay || one == "delay" || one == "all";
    read.step = read.step || one == "step" || one == "all";
  }
  *panels = read;
  return std::nullopt;
}

}  // namespace quorvel
