#include "report/report_build.h"

namespace quorvel {

BuildChoices buildChoices(const ReportRequest& request, BuildNeeds needs) {
  BuildChoices choices;
  choices.series = request.series;
  choices.snapTable = request.snapTable;
  choices.buildSet = request.buildSet;
  choices.run = request.run;
  choices.autoSeries = request.autoSeries;
  choices.everySeries = needs == BuildNeeds::Report;
  choices.maxError = request.maxError;
  choices.capacitorSeries = request.capacitorSeries;
  choices.swingVpp = request.swingVpp;
  choices.yield = request.yield;
  choices.opAmpNoise = request.opAmpNoise;
  choices.gbwHz = request.gbwHz;
  choices.openLoopGain = request.openLoopGain;
  choices.fmaxHz = request.fmaxHz;
  choices.analyses = needs == BuildNeeds::Report;
  if (needs == BuildNeeds::Sets) {
    choices.moreSets = request.plotSets;
    choices.moreSets.push_back(request.netlistSet);
    // Only an envelope takes the tolerances; without one a yield would be searched for nothing.
    if (!request.envelope) choices.yield.reset();
  }
  return choices;
}

BuildPlan reportBuild(const ReportRequest& request, BuildNeeds needs) {
  const DesignPoint& at = request.point;
  return planBuild(*at.design, at.capacitorC, at.frequencyHz, at.values, buildChoices(request, needs));
}

}  // namespace quorvel
