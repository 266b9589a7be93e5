#pragma once
// A designed filter's report in the report model's types, so that quorvel-check's writers
// format it: what the design claims, its exact and standard sets with their parts and figures,
// the tolerance run, the sensitivities and the op-amps' needs.

#include "designer/design_build.h"
#include "report/design_report.h"

namespace quorvel {

struct DesignSections {
  DesignHeading heading;  // no label: a designed filter has none
  SetReport exact;
  SetReport standard;
  ToleranceSection tolerances;
  SensitivitySection sensitivities;
  OpAmpSection opAmps;
  std::optional<SeriesSection> series;  // with --series auto or --max-error
  std::optional<YieldChoice> yield;     // with --yield
  ShapeSection shape;
};

DesignSections designSections(const DesignBuild& build);

}  // namespace quorvel
