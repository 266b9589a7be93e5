#pragma once
// The part of a design's report that leads to the bench: the exact values beside the table's,
// the standard values, a warning on values outside the usual range, the tolerance run and the
// sensitivities. Every figure beside a set is the nodal analysis of exactly its printed values.

#include <ostream>

#include "analysis/build_plan.h"
#include "analysis/series_reach.h"

namespace quorvel {

void writeBuildReport(std::ostream& out, const BuildPlan& plan);

// "  coarsest series within 1 %: E48" and "  worst error by series: E12 4.1 %, ...", two lines.
std::string seriesReachText(const SeriesReach& reach);

// "+0.012 %"; "-" for NaN.
std::string percentText(double fraction, int decimals);

}  // namespace quorvel
