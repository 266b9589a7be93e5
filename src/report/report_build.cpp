#include "report/report_build.h"

namespace quorvel {

BuildChoices buildChoices(const ReportRequest& request, BuildNeeds needs) {
  BuildChoices choices;
  choices.series = request.series;
  choices.snapTable = request.snapTable;
  choices.buildSet = request.buildSet;
  choices.run = request.run;
  choices.autoSeries = request.autoSeries;
  choices.everySeries = needs == BuildNeeds::Report && request.everySeries;
  choices.maxError = request.maxError;
  choices.capacitorSeries = request.capacitorSeries;
  choices.swingVpp = request.swingVpp;
  choices.yield = request.yield;
  choices.opAmpNoise = request.opAmpNoise;
  choices.gbwHz = request.gbwHz;
  choices.openLoopGain = request.openLoopGain;
  choices.fmaxHz = request.fmaxHz;
  choices.mask = request.mask;
  choices.rejectionDb = request.rejectionDb;
  choices.noiseBand = request.noiseBand;
  choices.analyses = needs == BuildNeeds::Report;
  if (needs == BuildNeeds::Sets) {
    choices.moreSets = request.plotSets;
    if (request.netlistSet) choices.moreSets.push_back(*request.netlistSet);
    // Only an envelope takes the tolerances; without one a yield would be searched for nothing.
    if (!request.envelope) choices.yield.reset();
  }
  return choices;
}

BuildPlan reportBuild(const ReportRequest& request, BuildNeeds needs) {
  if (const std::optional<FilterDesign>& d = request.designed) {
    ClaimedCircuit c;
    c.claim = d->claim;
    c.nominalHz = d->figureHz;
    c.askedHz = d->asked.frequencyHz;
    c.exact = d->circuit;
    // The capacitors a design chooses are of the series asked for (beside C where it is given).
    c.capacitorSeries = d->asked.capacitorSeries;
    c.foundSeries = d->asked.buildSeries;
    c.found = d->standard;
    // A cascade of up to ten stages, each a small circuit of its own: the faster readings.
    c.speed = kCascadeSpeed;
    return planBuild(c, buildChoices(request, needs));
  }
  const DesignPoint& at = request.point;
  return planBuild(*at.design, at.capacitorC, at.frequencyHz, at.values, buildChoices(request, needs));
}

}  // namespace quorvel
