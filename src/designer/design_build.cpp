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

DesignedSet standardSet(const FilterDesign& design, const DesignOptions& options,
                        std::vector<DesignBuild::SeriesError>* errors, std::optional<ESeries>* coarsest) {
  if (!options.reachAsked()) return designedSet(design, ValueSetName{ValueSetName::Kind::Series, options.series});
  // Every series' best set; with auto the coarsest within the limit is the standard one.
  std::vector<DesignedSet> sets;
  for (const ESeries s : kAllSeries) {
    sets.push_back(designedSet(design, ValueSetName{ValueSetName::Kind::Series, s}));
    const double worst = sets.back().check.worstError();
    errors->push_back({s, worst});
    if (!*coarsest && worst <= options.maxError) *coarsest = s;
  }
  const ESeries chosen = options.autoSeries ? coarsest->value_or(ESeries::E192) : options.series;
  for (DesignedSet& s : sets) {
    if (s.name.series == chosen) return std::move(s);
  }
  return designedSet(design, ValueSetName{ValueSetName::Kind::Series, chosen});
}

DesignBuild buildDesign(const FilterDesign& design, const DesignOptions& options, bool withOpAmps) {
  DesignBuild b;
  b.design = design;
  const double f = design.figureHz;
  b.exact = designedSet(design, ValueSetName{ValueSetName::Kind::Exact});
  b.standard = standardSet(design, options, &b.seriesErrors, &b.coarsest);
  b.autoSeries = options.autoSeries;
  b.maxError = options.maxError;
  b.builtName = options.sets.empty() ? b.standard.name : options.builtSet();
  b.run = options.tolerances;
  const DesignedSet& built = b.built();
  if (options.yield) {
    b.yield = chooseTolerances(design.claim, built.circuit, f, *options.yield, b.run);
    if (b.yield->chosen) {
      b.run.resistorTolerance = b.yield->chosen->resistor;
      b.run.capacitorTolerance = b.yield->chosen->capacitor;
      b.run.trials = b.yield->tried.back().builds;  // as many as decided the pair
    }
  }
  // A cascade of up to ten stages, each a small circuit of its own: the faster readings.
  b.tolerances = runTolerances(design.claim, built.circuit, f, b.run);
  b.sensitivities = partSensitivities(design.claim, built.circuit, f);
  if (withOpAmps) {
    b.opAmps = findOpAmpNeeds(design.claim, built.circuit, f, options.swingVpp, options.gbwHz, options.openLoopGain,
                              kCascadeSpeed, nullptr, options.fmaxHz);
    b.shape = responseShape(design.claim, built.circuit, f);
    // The headroom's and the noise's frequencies are said relative to F ("at F", "F/100 to
    // 100 F"), which for a delay-normalised Bessel is not its figure's frequency.
    const double atF = design.asked.frequencyHz;
    b.headroom = headroomOf(built.circuit, atF, options.swingVpp);
    b.noise = noiseFigures(built.circuit, design.asked.family, atF, options.opAmpNoise,
                           options.noiseBand.value_or(defaultNoiseBand(design.asked.family, atF)), options.swingVpp);
  }
  return b;
}

}  // namespace quorvel
