#include "report/design_report.h"

#include <algorithm>
#include <cmath>

#include "analysis/build_plan.h"
#include "analysis/exact_values.h"
#include "analysis/nodal_analysis.h"

namespace quorvel {

namespace {

int digitsOf(const ValueSetName& name) {
  switch (name.kind) {
    case ValueSetName::Kind::Table: return 3;
    case ValueSetName::Kind::Exact: return kExactDigits;
    case ValueSetName::Kind::Series: return seriesDigits(name.series);
  }
  return 3;
}

SetReport setReport(const DesignEntry& entry, const DesignHeading& claims, const CheckedSet& checked,
                    bool snappedFromTable) {
  SetReport s;
  s.name = checked.set.name;
  s.digits = digitsOf(s.name);
  s.realisable = checked.set.realisable;
  s.notes = checked.set.notes;
  s.snappedFromTable = s.name.kind == ValueSetName::Kind::Series && snappedFromTable;
  s.parts = setParts(buildDesignCircuit(entry, checked.set.values).whole.parts, s.name, s.digits);
  s.figures = setFigures(claims, checked.check);
  return s;
}

double dB(double ratio) { return 20 * std::log10(ratio); }

constexpr int kColumnSamples = 8;  // frequencies per plot column

// `marks`: frequencies the plot must not miss (the notch or peak, the poles).
ResponseSamples responseSamples(const Circuit& circuit, double f, const std::vector<double>& marks) {
  const NodalModel model(circuit);
  ResponseSamples r;
  for (int k = -kResponseTableSteps; k <= kResponseTableSteps; ++k) {
    const double hz = f * std::pow(10.0, k / static_cast<double>(kResponseTableSteps));
    r.hz.push_back(hz);
    r.magnitude.push_back(static_cast<double>(std::abs(model.responseAt(hz))));
  }
  // Each column spans its own stretch of frequency and keeps the response's whole range there,
  // so a notch or a peak narrower than a column still shows.
  const double step = 2.0 / (kPlotColumns - 1);  // decades per column
  for (int c = 0; c < kPlotColumns; ++c) {
    const double from = -1 + step * (c - 0.5), to = -1 + step * (c + 0.5);
    std::vector<double> hz;
    for (int k = 0; k <= kColumnSamples; ++k) hz.push_back(f * std::pow(10.0, from + (to - from) * k / kColumnSamples));
    for (double m : marks) {
      if (m >= hz.front() && m <= hz.back()) hz.push_back(m);
    }
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (double x : hz) {
      const double v = dB(static_cast<double>(std::abs(model.responseAt(x))));
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    r.columnLowestDb.push_back(lowest);
    r.columnHighestDb.push_back(highest);
  }
  return r;
}

std::optional<Figure> middleFigure(const DesignEntry& entry) {
  if (entry.rippleDb) return Figure::Ripple;
  if (entry.q) return Figure::Q;
  return std::nullopt;
}

}  // namespace

std::vector<SetPart> setParts(const std::vector<CircuitPart>& parts, const ValueSetName& name, int digits) {
  std::vector<SetPart> out;
  for (const CircuitPart& p : parts) {
    const bool outside = p.kind == CircuitPart::Kind::Resistor && !p.open && outsideUsualRange(p.siValue());
    const bool decimal = name.kind != ValueSetName::Kind::Table && p.kind == CircuitPart::Kind::Resistor && !p.open;
    out.push_back({p, outside, decimal ? roundSignificant(p.siValue(), digits) : p.siValue()});
  }
  return out;
}

OpAmpSection opAmpSection(const DesignHeading& claims, const OpAmpNeeds& needs) {
  OpAmpSection s;
  s.idealStable = needs.idealStable;
  s.openLoopGain = needs.openLoopGain;
  s.swingVpp = needs.swingVpp;
  s.amplifiers = needs.amplifiers;
  s.commonGbwHz = needs.commonGbwHz;
  s.slewAtGbwHz = needs.slewAtGbwHz;
  s.slewBoundHz = needs.slewBoundHz;
  if (needs.finite) {
    const FiniteOpAmpFigures& f = *needs.finite;
    s.finite = OpAmpSection::Finite{f.gbwHz, finitePairs(claims, f.ideal, f.finite), f.worstChange, f.finite.stable};
  }
  return s;
}

SeriesSection seriesSection(const SeriesReach& reach, bool autoSeries, ESeries series) {
  SeriesSection s;
  s.autoSeries = autoSeries;
  s.maxError = reach.maxError;
  s.coarsest = reach.coarsest;
  for (const SeriesSet& set : reach.sets) s.worst.push_back({set.standard.series, set.worstError});
  s.steps = reach.of(series).standard.steps;
  s.foundIn = reach.of(series).standard.foundIn;
  return s;
}

ToleranceSection toleranceSection(const ValueSetName& set, const ToleranceRun& run, const ToleranceResult& result) {
  ToleranceSection s;
  s.set = set;
  s.run = run;
  s.run.trials = result.trials;
  s.unstable = result.unstable;
  s.withinWindow = result.withinWindow;
  s.withinAll = result.withinAll;
  s.meetMask = result.meetMask;
  if (result.meetMask) s.maskYield = shareInterval(*result.meetMask, result.trials);
  for (const ErrorSpread& e : result.spreads) {
    const Figure figure = e.figure == "gain"          ? Figure::Gain
                          : e.figure == "frequency"   ? Figure::Frequency
                          : e.figure == "ripple"      ? Figure::Ripple
                          : e.figure == "-3 dB point" ? Figure::HalfPower
                          : e.figure == "rejection"   ? Figure::Rejection
                                                      : Figure::Q;
    s.spreads.push_back({figure, e.p5, e.p50, e.p95});
  }
  return s;
}

SensitivitySection sensitivitySection(const ValueSetName& set, bool setStable, std::optional<Figure> middle,
                                      const std::vector<PartSensitivity>& sensitivities) {
  SensitivitySection s;
  s.set = set;
  s.setStable = setStable;
  s.middle = middle;
  for (const PartSensitivity& p : sensitivities) {
    s.rows.push_back({p.name, p.role, p.gain, p.frequency, p.middle, p.most, p.gainSecant, p.frequencySecant,
                      p.middleSecant});
  }
  return s;
}

bool outsideUsualRange(double ohms) {
  return ohms < kLowestUsualOhms * (1 - 1e-6) || ohms > kHighestUsualOhms * (1 + 1e-6);
}

const SetReport* DesignReport::set(ValueSetName::Kind kind) const {
  for (const SetReport& s : sets) {
    if (s.name.kind == kind) return &s;
  }
  return nullptr;
}

DesignReport designReport(const ReportRequest& request) {
  const DesignPoint& at = request.point;
  const DesignEntry& entry = *at.design;
  BuildChoices choices;
  choices.series = request.series;
  choices.snapTable = request.snapTable;
  choices.buildSet = request.buildSet;
  choices.run = request.run;
  choices.autoSeries = request.autoSeries;
  choices.maxError = request.maxError;
  choices.capacitorSeries = request.capacitorSeries;
  choices.swingVpp = request.swingVpp;
  choices.yield = request.yield;
  choices.opAmpNoise = request.opAmpNoise;
  choices.mask = request.mask;
  choices.rejectionDb = request.rejectionDb;
  choices.noiseBand = request.noiseBand;
  const BuildPlan plan = planBuild(entry, at.capacitorC, at.frequencyHz, at.values, choices);

  DesignReport r;
  r.heading = designHeading(entry, at.frequencyHz);
  r.capacitorC = at.capacitorC;
  r.mask = request.mask;
  r.frequencyHz = at.frequencyHz;
  for (const CheckedSet* set : {&plan.table, &plan.exact, &plan.standard}) {
    r.sets.push_back(setReport(entry, r.heading, *set, plan.standardFromTable));
  }
  const DesignFigures& table = plan.table.check.figures;
  std::vector<double> marks{table.frequencyHz};
  for (const PolePair& p : table.poles) marks.push_back(p.f0Hz);
  r.response = responseSamples(buildDesignCircuit(entry, at.values).whole, at.frequencyHz, marks);
  // The table set's figures, found once, serve the op-amps' search as well.
  r.opAmps = opAmpSection(r.heading, findOpAmpNeeds(entry, at.values, at.frequencyHz, request.swingVpp, request.gbwHz,
                                                request.openLoopGain, &table, request.fmaxHz));
  r.capacitors = CapacitorSection{plan.capacitors ? std::optional<ESeries>(plan.capacitors->series) : std::nullopt,
                                  plan.capacitorNotes};
  const ESeries series = plan.standard.set.name.series;
  r.series = seriesSection(plan.reach, plan.autoSeries, series);
  r.yield = plan.yield;
  r.tolerances = toleranceSection(plan.built().set.name, plan.run, plan.tolerances);
  r.sensitivities = sensitivitySection(plan.built().set.name, plan.built().check.figures.stable, middleFigure(entry),
                                       plan.sensitivities);
  r.shape = ShapeSection{plan.built().set.name, plan.shape, plan.headroom, plan.noise};
  return r;
}

}  // namespace quorvel
