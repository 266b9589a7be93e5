#pragma once
// The one-line-per-design summary, computed once: every design's table values checked against
// its label at C = 1 uF and f = 100 Hz, whether its exact values reach the label, the worst
// error once they are snapped to a series, the least GBW of op-amps all alike, and the counts
// of the whole.

#include <optional>
#include <string>
#include <vector>

#include "numeric/e_series.h"
#include "report/design_heading.h"
#include "report/figure_rows.h"

namespace quorvel {

// C and f of the summary: K = 1, so every resistor is its coefficient.
inline constexpr float kSummaryCapacitor = 1;
inline constexpr float kSummaryFrequency = 100;

// The exact values reach the label when every claimed figure is within this fraction.
inline constexpr double kExactLimit = 1e-3;

struct SummaryRow {
  DesignHeading heading;
  SetFigures table;
  bool exactReaches = false;
  double exactWorst = 0;   // worst relative error of the exact set
  double seriesWorst = 0;  // of the exact set snapped to the series
  std::optional<double> leastGbwHz;  // of op-amps all alike, for the table values
};

struct SummaryGroup {
  Family family;
  std::string title;  // "Low-pass"
  std::vector<SummaryRow> rows;
};

struct SummaryCounts {
  int designs = 0;
  int off = 0;
  int unstable = 0;
  int exactReaches = 0;
};

struct SummaryReport {
  float capacitorC = kSummaryCapacitor;
  float frequencyHz = kSummaryFrequency;
  ESeries series = ESeries::E96;
  std::vector<SummaryGroup> groups;  // the families in the main menu's order
  SummaryCounts counts;
};

SummaryReport summaryReport(ESeries series);

}  // namespace quorvel
