#pragma once
// The text writer of the check tool's reports: one line per design, and the opening of one
// design's report (its values as the result screen shows them, the table set's realised
// figures, and its magnitude response as a table and a text plot). The op-amps' section and
// the building sections follow from opamp_report.h and build_report.h.

#include <ostream>

#include "report/design_report.h"
#include "report/summary_report.h"

namespace quorvel {

// Every design, grouped by family, one line each: label, claims, realised figures, relative
// errors, whether the exact values reach the label, the worst error of those values snapped to
// the summary's series, and UNSTABLE or OFF > 5 % where that holds; then the counts.
void writeSummary(std::ostream& out, const SummaryReport& summary);

void writeDesignReport(std::ostream& out, const DesignReport& report);

// The whole text report of a design: the opening above, the op-amps, the building sections;
// every line without trailing blanks.
void writeTextReport(std::ostream& out, const DesignReport& report);

}  // namespace quorvel
