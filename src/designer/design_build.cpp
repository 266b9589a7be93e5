#include "designer/design_build.h"

#include "analysis/exact_values.h"
#include "analysis/response_figures.h"
#include "analysis/standard_values.h"

namespace quorvel {

const DesignedSet& DesignBuild::built() const {
  return builtName.kind == ValueSetName::Kind::Exact ? exact : standard;
}

DesignedSet designedSet(const FilterDesign& design, ValueSetName name) {
  DesignedSet set;
  set.name = name;
  const double f = design.figureHz;
  if (name.kind == ValueSetName::Kind::Series) {
    // The set found with the capacitors where the design was made for this series.
    set.circuit = design.standard && design.asked.buildSeries == name.series
                      ? *design.standard
                      : snapCircuitToSeries(design.claim, design.circuit, f, name.series).values;
    set.digits = seriesDigits(name.series);
  } else {
    set.circuit = design.circuit;
    set.digits = kExactDigits;
  }
  set.check = checkFigures(design.claim, analyseDesign(design.claim, set.circuit, f), f);
  return set;
}

DesignBuild buildDesign(const FilterDesign& design, const DesignOptions& options, bool withOpAmps) {
  DesignBuild b;
  b.design = design;
  const double f = design.figureHz;
  b.exact = designedSet(design, ValueSetName{ValueSetName::Kind::Exact});
  b.standard = designedSet(design, ValueSetName{ValueSetName::Kind::Series, options.series});
  b.builtName = options.builtSet();
  b.run = options.tolerances;
  const DesignedSet& built = b.built();
  // A cascade of up to ten stages, each a small circuit of its own: the faster readings.
  b.tolerances = runTolerances(design.claim, built.circuit, f, b.run);
  b.sensitivities = partSensitivities(design.claim, built.circuit, f);
  if (withOpAmps) {
    b.opAmps = findOpAmpNeeds(design.claim, built.circuit, f, options.swingVpp, options.gbwHz, options.openLoopGain,
                              kCascadeSpeed);
  }
  return b;
}

}  // namespace quorvel
