#pragma once
// The part of a design's report that leads to the bench: the exact values beside the table's,
// the standard values, a warning on values outside the usual range, the tolerance run and the
// sensitivities. Every figure beside a set is the nodal analysis of exactly its printed values.

#include <ostream>

#include "analysis/build_plan.h"

namespace quorvel {

void writeBuildReport(std::ostream& out, const BuildPlan& plan);

// "+0.012 %"; "-" for NaN.
std::string percentText(double fraction, int decimals);

}  // namespace quorvel
