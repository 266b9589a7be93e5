#pragma once
// Everything quorvel-design reports of one designed filter, computed once: the design, the
// figures of its exact values and of its standard values (each by nodal analysis of exactly
// those values), the tolerance run and sensitivities of the set to build, and the op-amp needs.
// Every writer (text, JSON, netlist, plot) only formats it.

#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/headroom.h"
#include "analysis/noise_analysis.h"
#include "analysis/response_shape.h"
#include "analysis/monte_carlo.h"
#include "analysis/opamp_needs.h"
#include "analysis/sensitivity.h"
#include "analysis/value_sets.h"
#include "analysis/yield_search.h"
#include "designer/design_options.h"
#include "synthesis/filter_design.h"

namespace quorvel {

struct DesignedSet {
  ValueSetName name;
  DesignCircuit circuit;
  DesignCheck check;
  int digits = 0;  // significant digits of its resistors
};

struct DesignBuild {
  FilterDesign design;
  DesignedSet exact;
  DesignedSet standard;     // in the series asked for
  ValueSetName builtName;   // the set the tolerances, sensitivities and netlist are of
  ToleranceRun run;
  ToleranceResult tolerances;
  std::vector<PartSensitivity> sensitivities;
  OpAmpNeeds opAmps;        // of the set to build
  // With --series auto or --max-error: each series' best set's worst error, E12 first, and
  // the coarsest within the limit.
  struct SeriesError {
    ESeries series;
    double worstError;
  };
  std::vector<SeriesError> seriesErrors;
  std::optional<ESeries> coarsest;
  bool autoSeries = false;  // the standard set's series is the coarsest within maxError
  double maxError = kDefaultMaxError;
  std::optional<YieldChoice> yield;  // with --yield: the tolerances the run then uses
  // How the set to build responds with ideal op-amps.
  ResponseShape shape;
  Headroom headroom;
  NoiseFigures noise;

  const DesignedSet& built() const;
};

// A set of the design by name: exact, or the exact values snapped to a series.
DesignedSet designedSet(const FilterDesign& design, ValueSetName name);

// The standard set: in --series, or with --series auto the coarsest series whose best set's
// worst error is within --max-error (E192 when none is). Where every series was tried (auto or
// --max-error), `errors` gets each one's worst error and `coarsest` the coarsest within it.
DesignedSet standardSet(const FilterDesign& design, const DesignOptions& options,
                        std::vector<DesignBuild::SeriesError>* errors, std::optional<ESeries>* coarsest);

// `withOpAmps`: find the op-amp needs and the set's response, headroom and noise (the text and
// JSON reports show them).
DesignBuild buildDesign(const FilterDesign& design, const DesignOptions& options, bool withOpAmps);

}  // namespace quorvel
