#include "console/number_text.h"
#include "designer/design_plot.h"

#include "analysis/design_check.h"
#include "report/plot_report.h"
#include "designer/design_text_report.h"

namespace quorvel {

ResponsePlot designedResponsePlot(const FilterDesign& design, const DesignOptions& options) {
  std::vector<ValueSetName> names = options.sets;
  // By default the exact set and, beside it, the set the report says to build (with
  // --series auto the report's own choice is not known here: the exact set alone).
  if (names.empty()) {
    names.push_back(ValueSetName{ValueSetName::Kind::Exact});
    if (!options.autoSeries) names.push_back(options.builtSet());
  }
  std::vector<DesignedSet> sets;
  for (const ValueSetName& n : names) sets.push_back(designedSet(design, n));
  const double f = design.figureHz;
  ResponsePlot plot;
  plot.title = describeFilter(design) + "; F = " + hertzText(f);
  plot.hz = plotFrequencies(f, sets.front().check.figures.poles, options.gbwHz);
  plot.panels = options.panels;
  const double gain = sets.front().check.figures.gain;
  auto curveOf = [&](const std::string& name, const Circuit& circuit) {
    return panelCurve(name, circuit, plot.hz, f, gain, plot.panels);
  };
  for (const DesignedSet& s : sets) plot.curves.push_back(curveOf(s.name.text() + " values", s.circuit.whole));
  if (options.gbwHz) {
    Circuit finite = sets.front().circuit.whole;
    finite.setOpAmpModel(SinglePoleOpAmp{*options.gbwHz, options.openLoopGain});
    plot.curves.push_back(curveOf(sets.front().name.text() + " values (GBW " + hertzText(*options.gbwHz) + ")", finite));
  }
  if (options.toleranceGiven) plot.envelope = toleranceEnvelope(sets.front().circuit, f, options.tolerances, plot.hz);
  plot.marks = claimMarks(design.claim, claimFrequencyName(design.claim), f);
  return plot;
}

}  // namespace quorvel
