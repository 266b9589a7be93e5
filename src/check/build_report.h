#pragma once
// The text writer's sections that lead to the bench: the exact values beside the table's, the
// standard values and how every series compares, a warning on values outside the usual range,
// the tolerances to buy, the tolerance run and the sensitivities.

#include <ostream>
#include <string>

#include "report/design_report.h"

namespace quorvel {

void writeBuildReport(std::ostream& out, const DesignReport& report);

// "  coarsest series within 1 %: E48" and "  worst error by series: E12 4.1 %, ...", two lines.
std::string seriesReachText(const SeriesReach& reach);

}  // namespace quorvel
