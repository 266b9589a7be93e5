#pragma once
// Everything the check tool reports about building one design at a C and f: the table's set,
// the exact set, the standard-value set, each with its realised figures by nodal analysis of
// exactly those values; a tolerance run and each part's sensitivity on the set to build.

#include <vector>

#include "analysis/design_check.h"
#include "analysis/monte_carlo.h"
#include "analysis/capacitor_choice.h"
#include "analysis/headroom.h"
#include "analysis/noise_analysis.h"
#include "analysis/response_shape.h"
#include "analysis/sensitivity.h"
#include "analysis/yield_search.h"
#include "analysis/series_reach.h"
#include "analysis/value_sets.h"

namespace quorvel {

struct CheckedSet {
  ValueSet set;
  DesignCheck check;
};

struct BuildPlan {
  const DesignEntry* entry = nullptr;
  float capacitorC = 0;
  float frequencyHz = 0;
  CheckedSet table;
  CheckedSet exact;          // with standard capacitors when they were asked for
  std::optional<CapacitorChoice> capacitors;  // those capacitors
  std::vector<std::string> capacitorNotes;    // what the report says of the capacitors
  CheckedSet standard;       // snapped to the series
  bool autoSeries = false;   // the series is the coarsest within reach.maxError
  SeriesReach reach;         // every series' best set, the one above among them
  bool standardFromTable = false;  // the table's values were snapped, not the exact ones
  ValueSetName buildSet;     // the set the tolerances and sensitivities are of
  ToleranceRun run;                    // the chosen pair's, with a yield asked for
  std::optional<YieldChoice> yield;    // the tolerances to buy, when asked
  ToleranceResult tolerances;
  std::vector<PartSensitivity> sensitivities;
  // Of the built set, with ideal op-amps:
  ResponseShape shape;   // step response and group delay
  Headroom headroom;
  NoiseFigures noise;

  const CheckedSet& built() const;  // the set named buildSet
};

struct BuildChoices {
  ESeries series = ESeries::E96;
  bool autoSeries = false;                // the coarsest series within maxError instead
  double maxError = kDefaultMaxError;
  std::optional<ESeries> capacitorSeries;  // standard capacitors from this series
  bool snapTable = false;                 // --values table: snap the table's values
  std::optional<ValueSetName> buildSet;   // default: the standard set
  ToleranceRun run;
  double swingVpp = 10;  // for the headroom's full-scale input
  std::optional<double> yield;  // a fraction: choose the tolerances that give it
  OpAmpNoise opAmpNoise;
  // Read beside the design's claims: a mask (low-pass, high-pass) and a notch's depth at F. The
  // checks, the tolerance run and the yield take them; the series' search keeps the claims'.
  std::optional<FilterMask> mask;
  std::optional<double> rejectionDb;
  std::optional<NoiseBand> noiseBand;  // default: defaultNoiseBand of the family
};

BuildPlan planBuild(const DesignEntry& entry, float capacitorC, float frequencyHz,
                    const DesignValues& table, const BuildChoices& choices);

}  // namespace quorvel
