#pragma once
// The figures of the one-line-per-design summary: each design's table values checked against
// its label, whether its exact values reach the label, and the worst error once they are
// snapped to a series.

#include <optional>
#include <vector>

#include "analysis/design_check.h"
#include "numeric/e_series.h"

namespace quorvel {

// The exact values reach the label when every claimed figure is within this fraction.
inline constexpr double kExactLimit = 1e-3;

struct SummaryRow {
  const DesignEntry* entry = nullptr;
  DesignCheck table;
  bool exactReaches = false;
  double exactWorst = 0;   // worst relative error of the exact set
  double seriesWorst = 0;  // of the exact set snapped to the series
  std::optional<double> leastGbwHz;  // of op-amps all alike, for the table values
};

// Every design in the main menu's order, at the summary's C and f.
std::vector<SummaryRow> summaryRows(ESeries series);

}  // namespace quorvel
