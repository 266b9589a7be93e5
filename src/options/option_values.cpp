#include "options/option_values.h"

#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "cli/option_value.h"
#include "refusal/argument_text.h"

namespace quorvel {

namespace {

constexpr double kMostTolerancePercent = 50;
constexpr long long kMostTrials = 1000000;
constexpr double kMostOpenLoopDb = 300;

// One of the two tolerances of --tolerance R,C: nothing, or why it cannot be used.
std::optional<std::string> tolerancePart(const std::string& text, const char* which, double* fraction) {
  const Result<double> x = readDecimal(text);
  const std::string part = std::string("the ") + which + " tolerance " + quotedArgument(text);
  if (!x.ok()) return part + " " + x.refusal().reason;
  if (x.value() < 0) return part + " is negative";
  if (x.value() > kMostTolerancePercent) return part + " is over 50 %";
  *fraction = x.value() / 100;
  return std::nullopt;
}

// A per cent above 0 and at most 100, as a fraction; nothing otherwise.
std::optional<double> percentFraction(const std::string& text) {
  const Result<double> p = readDecimal(text);
  if (!p.ok() || !(p.value() > 0) || p.value() > 100) return std::nullopt;
  return p.value() / 100;
}

}  // namespace

std::optional<Refusal> readStandardSeries(const std::string& value, std::optional<ESeries>* series, bool* autoSeries) {
  const std::optional<ESeries> named = seriesNamed(value);
  if (!named && value != "auto") {
    return Refusal::ofValue(Field::Series, value, "is not a series (E12, E24, E48, E96, E192 or auto)");
  }
  *series = named;
  *autoSeries = value == "auto";
  return std::nullopt;
}

std::optional<Refusal> readMaxError(const std::string& value, double* maxError) {
  const std::optional<double> p = percentFraction(value);
  if (!p) return Refusal::ofValue(Field::MaxError, value, "is not a number above 0 and at most 100 (per cent)");
  *maxError = *p;
  return std::nullopt;
}

std::optional<Refusal> readYield(const std::string& value, std::optional<double>* yield) {
  const std::optional<double> p = percentFraction(value);
  if (!p) return Refusal::ofValue(Field::Yield, value, "is not a number above 0 and at most 100 (per cent of builds)");
  *yield = p;
  return std::nullopt;
}

std::optional<Refusal> readOpAmpNoise(Field field, const std::string& value, OpAmpNoise* noise) {
  const bool voltage = field == Field::VoltageNoise;
  const Result<double> x = readDecimal(value);
  if (!x.ok() || !(x.value() >= 0) || x.value() > 1e6) {
    return Refusal::ofValue(field, value,
                            std::string("is not a number from 0 to 1000000 (") + (voltage ? "nV" : "pA") +
                                " per root hertz)");
  }
  (voltage ? noise->voltage : noise->current) = x.value() * (voltage ? 1e-9 : 1e-12);
  return std::nullopt;
}

namespace {

std::optional<Refusal> readDecibels(Field field, const std::string& value, double most, const char* what, double* db) {
  const Result<double> x = readDecimal(value);
  if (!x.ok() || !(x.value() > 0) || x.value() > most) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", most);
    return Refusal::ofValue(field, value, "is not a number above 0 and at most " + std::string(limit) + " (" + what + ")");
  }
  *db = x.value();
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> readPassRipple(const std::string& value, double* db) {
  return readDecibels(Field::PassRipple, value, 20, "dB of pass-band variation", db);
}

std::optional<Refusal> readRejection(const std::string& value, double* db) {
  return readDecibels(Field::Rejection, value, 200, "dB below the pass band at F", db);
}

std::optional<Refusal> readAttenuation(const std::string& value, double* db) {
  return readDecibels(Field::Attenuation, value, 300, "dB below the pass band", db);
}

std::optional<Refusal> readNoiseBand(const std::string& value, std::optional<NoiseBand>* band) {
  const std::size_t comma = value.find(',');
  const char* what = "is not LO,HI (two frequencies in hertz, the lower first, as 20,20k)";
  if (comma == std::string::npos) return Refusal::ofValue(Field::NoiseBand, value, what);
  const Result<double> lo = readPositiveQuantity(value.substr(0, comma), kHertz);
  const Result<double> hi = readPositiveQuantity(value.substr(comma + 1), kHertz);
  if (!lo.ok() || !hi.ok() || !(lo.value() < hi.value())) return Refusal::ofValue(Field::NoiseBand, value, what);
  *band = NoiseBand{lo.value(), hi.value()};
  return std::nullopt;
}

std::optional<Refusal> judgeReportOptions(const ReportOptions& o) {
  const int outputs = o.spice + o.svg + o.csv + o.json;
  if (outputs > 1 && !(outputs == 2 && o.json && o.spice)) {
    std::string names;
    for (const auto& [on, field] : {std::pair{o.spice, Field::Spice}, std::pair{o.svg, Field::Svg},
                                    std::pair{o.csv, Field::Csv}, std::pair{o.json, Field::Json}}) {
      if (on) names += (names.empty() ? "" : " and ") + mention(field);
    }
    return Refusal::whole(Field::None, names + " cannot go together: each writes the whole output");
  }
  if (o.panelsGiven && !o.svg && !o.csv) {
    return Refusal::whole(Field::Plot, mention(Field::Plot) + " chooses the panels of " + mention(Field::Svg) +
                                           " and " + mention(Field::Csv));
  }
  if (o.yield && o.tolerancesGiven) {
    return Refusal::whole(Field::Yield, mention(Field::Yield) + " chooses the tolerances: it cannot go with " +
                                            mention(Field::Tolerance));
  }
  if (o.autoSeries && !o.sets.empty() && o.sets.front().kind == ValueSetName::Kind::Series) {
    return Refusal::whole(Field::Series, mention(Field::Values) + " " + o.sets.front().text() + " and " +
                                             mention(Field::Series) + " auto name different series");
  }
  if (o.sets.size() > 1 && !o.svg && !o.csv) {
    return Refusal::whole(Field::Values, mention(Field::Values) + " names several sets, which only " +
                                             mention(Field::Svg) + " and " + mention(Field::Csv) + " draw");
  }
  if (o.seriesGiven && !o.sets.empty() && o.sets.front().kind == ValueSetName::Kind::Series &&
      o.sets.front().series != *o.seriesGiven) {
    return Refusal::whole(Field::Values, mention(Field::Values) + " " + o.sets.front().text() + " and " +
                                             mention(Field::Series) + " " + seriesName(*o.seriesGiven) +
                                             " name different series");
  }
  return std::nullopt;
}

std::optional<Refusal> readOpAmpFigure(Field field, const std::string& value, double* to) {
  const bool volts = field == Field::Swing;
  const Result<double> v = readPositiveQuantity(value, volts ? kVolts : kHertz);
  if (!v.ok()) {
    return v.refusal().about(field, std::string(" (a value in ") + (volts ? "volts peak to peak" : "hertz") + " above 0)");
  }
  *to = v.value();
  return std::nullopt;
}

std::optional<Refusal> readOpenLoopGain(const std::string& value, double* gain) {
  const Result<double> db = readDecimal(value);
  if (!db.ok()) return db.refusal().about(Field::OpenLoopGain, " (the open-loop gain in dB)");
  if (!(db.value() > 0) || db.value() > kMostOpenLoopDb) {
    return Refusal::ofValue(Field::OpenLoopGain, value, "is not above 0 dB and at most 300 dB");
  }
  *gain = std::pow(10.0, db.value() / 20);
  return std::nullopt;
}

std::optional<Refusal> readValueSets(const std::string& value, bool withTable, std::vector<ValueSetName>* sets) {
  std::vector<ValueSetName> named;
  for (const std::string& one : commaSeparated(value)) {
    const Result<ValueSetName> set = readValueSetName(one, withTable);
    if (!set.ok()) return set.refusal();
    for (const ValueSetName& seen : named) {
      if (seen.text() == set.value().text()) {
        return Refusal::whole(Field::Values, mention(Field::Values) + " names " + one + " twice");
      }
    }
    named.push_back(set.value());
  }
  *sets = named;
  return std::nullopt;
}

std::optional<Refusal> readTolerances(const std::string& value, ToleranceRun* run) {
  const auto comma = value.find(',');
  if (comma == std::string::npos) {
    return Refusal::ofValue(Field::Tolerance, value, "needs two numbers, R,C in per cent (as 1,5)");
  }
  ToleranceRun read = *run;
  for (const auto& [part, which, to] :
       {std::tuple{value.substr(0, comma), "resistor", &read.resistorTolerance},
        std::tuple{value.substr(comma + 1), "capacitor", &read.capacitorTolerance}}) {
    if (std::optional<std::string> why = tolerancePart(part, which, to)) {
      return Refusal::whole(Field::Tolerance, mention(Field::Tolerance) + " " + quotedArgument(value) + ": " + *why);
    }
  }
  *run = read;
  return std::nullopt;
}

std::optional<Refusal> readTrials(const std::string& value, ToleranceRun* run) {
  const std::optional<long long> n = readWholeNumberFrom(value, 1, kMostTrials);
  if (!n) return Refusal::ofValue(Field::Trials, value, "is not a whole number from 1 to 1000000");
  run->trials = static_cast<int>(*n);
  return std::nullopt;
}

std::optional<Refusal> readSeed(const std::string& value, ToleranceRun* run) {
  const Result<unsigned long long> n = readWholeNumber(value);
  if (!n.ok()) return n.refusal().about(Field::Seed, " (a whole number from 0 to 18446744073709551615)");
  run->seed = n.value();
  return std::nullopt;
}

std::optional<Refusal> readPlotPanels(const std::string& value, PlotPanels* panels) {
  PlotPanels read{false, false, false};
  for (const std::string& one : commaSeparated(value)) {
    if (one != "bode" && one != "delay" && one != "step" && one != "all") {
      return Refusal::ofValue(Field::Plot, one, "is not a panel (bode, delay, step or all)");
    }
    read.bode = read.bode || one == "bode" || one == "all";
    read.delay = read.delay || one == "delay" || one == "all";
    read.step = read.step || one == "step" || one == "all";
  }
  *panels = read;
  return std::nullopt;
}

void takeReportOptions(const ReportOptions& o, ReportRequest* request) {
  request->autoSeries = o.autoSeries;
  request->maxError = o.maxError;
  request->yield = o.yield;
  request->run = o.tolerances;
  request->swingVpp = o.swingVpp;
  request->fmaxHz = o.fmaxHz;
  request->opAmpNoise = o.opAmpNoise;
  request->noiseBand = o.noiseBand;
  request->rejectionDb = o.rejectionDb;
  request->gbwHz = o.gbwHz;
  request->openLoopGain = o.openLoopGain;
  if (!o.sets.empty()) request->plotSets = o.sets;
  request->envelope = o.toleranceGiven;
  request->panels = o.panels;
}

}  // namespace quorvel
