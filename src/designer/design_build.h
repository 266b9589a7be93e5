#pragma once
// Everything quorvel-design reports of one designed filter, computed once: the design, the
// figures of its exact values and of its standard values (each by nodal analysis of exactly
// those values), the tolerance run and sensitivities of the set to build, and the op-amp needs.
// Every writer (text, JSON, netlist, plot) only formats it.

#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/monte_carlo.h"
#include "analysis/opamp_needs.h"
#include "analysis/sensitivity.h"
#include "analysis/value_sets.h"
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

  const DesignedSet& built() const;
};

// A set of the design by name: exact, or the exact values snapped to a series.
DesignedSet designedSet(const FilterDesign& design, ValueSetName name);

// `withOpAmps`: find the op-amp needs (the text and JSON reports show them).
DesignBuild buildDesign(const FilterDesign& design, const DesignOptions& options, bool withOpAmps);

}  // namespace quorvel
