#pragma once
// The summary as text in 80 columns, the default of quorvel-check with no LABEL: one line per
// design with its label, its claim, the realised figures and their errors, whether the exact
// values reach the label, the worst error once snapped to a series, the least GBW and the
// flags, under a legend. (--wide writes the full line instead: writeSummary.)

#include <ostream>

#include "report/summary_report.h"

namespace quorvel {

inline constexpr int kSummaryColumns = 80;

void writeNarrowSummary(std::ostream& out, const SummaryReport& summary);

}  // namespace quorvel
