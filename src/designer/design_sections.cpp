#include "designer/design_sections.h"

#include "designer/design_text_report.h"

namespace quorvel {

namespace {

DesignHeading headingOf(const FilterDesign& d) {
  DesignHeading h;
  h.description = describeFilter(d);
  h.family = d.asked.family;
  h.frequencyName = claimFrequencyName(d.claim);
  h.gain = static_cast<float>(d.claim.gain);
  h.frequencyHz = d.figureHz;
  if (d.claim.rippleDb) h.rippleDb = static_cast<float>(*d.claim.rippleDb);
  if (d.claim.q) h.q = static_cast<float>(*d.claim.q);
  h.severalStages = d.stages.size() > 1;
  return h;
}

SetReport setReportOf(const DesignHeading& heading, const DesignedSet& set) {
  SetReport s;
  s.name = set.name;
  s.digits = set.digits;
  s.parts = setParts(set.circuit.whole.parts, set.name, set.digits);
  s.figures = setFigures(heading, set.check);
  return s;
}

}  // namespace

DesignSections designSections(const DesignBuild& b) {
  DesignSections s;
  s.heading = headingOf(b.design);
  s.exact = setReportOf(s.heading, b.exact);
  s.standard = setReportOf(s.heading, b.standard);
  s.tolerances = toleranceSection(b.builtName, b.run, b.tolerances);
  const FilterClaim& claim = b.design.claim;
  const std::optional<Figure> middle =
      claim.rippleDb ? std::optional(Figure::Ripple) : claim.q ? std::optional(Figure::Q) : std::nullopt;
  s.sensitivities = sensitivitySection(b.builtName, b.built().check.figures.stable, middle, b.sensitivities);
  s.opAmps = opAmpSection(s.heading, b.opAmps);
  s.opAmps.set = b.builtName;
  s.opAmps.poles = b.built().check.figures.poles.size();
  if (!b.seriesErrors.empty()) {
    SeriesSection series;
    series.autoSeries = b.autoSeries;
    series.maxError = b.maxError;
    series.coarsest = b.coarsest;
    for (const DesignBuild::SeriesError& e : b.seriesErrors) series.worst.push_back({e.series, e.worstError});
    s.series = series;
  }
  s.yield = b.yield;
  s.shape = ShapeSection{b.builtName, b.shape, b.headroom, b.noise};
  return s;
}

}  // namespace quorvel
