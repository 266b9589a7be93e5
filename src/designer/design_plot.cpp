#include "console/number_text.h"
#include "designer/design_plot.h"

#include "analysis/design_check.h"
#include "report/plot_report.h"
#include "designer/design_text_report.h"

namespace quorvel {

ResponsePlot designedResponsePlot(const FilterDesign& design, const DesignOptions& options) {
  std::vector<ValueSetName> names = options.sets;
  if (names.empty()) names.push_back(ValueSetName{ValueSetName::Kind::Exact});
  std::vector<DesignedSet> sets;
  for (const ValueSetName& n : names) sets.push_back(designedSet(design, n));
  const double f = design.figureHz;
  ResponsePlot plot;
  plot.title = describeFilter(design) + "; F = " + hertzText(f);
  plot.hz = plotFrequencies(f, sets.front().check.figures.poles, options.gbwHz);
  for (const DesignedSet& s : sets) plot.curves.push_back(responseCurve(s.name.text() + " values", s.circuit.whole, plot.hz));
  if (options.gbwHz) {
    Circuit finite = sets.front().circuit.whole;
    finite.setOpAmpModel(SinglePoleOpAmp{*options.gbwHz, options.openLoopGain});
    plot.curves.push_back(responseCurve(sets.front().name.text() + " values (GBW " + hertzText(*options.gbwHz) + ")",
                                        finite, plot.hz));
  }
  if (options.toleranceGiven) plot.envelope = toleranceEnvelope(sets.front().circuit, f, options.tolerances, plot.hz);
  plot.marks = claimMarks(design.claim, claimFrequencyName(design.claim), f);
  return plot;
}

}  // namespace quorvel
