#pragma once
// The check tool's reports: one line per design, and the full report of one design at a
// given C and f (its values as the result screen shows them, its realised figures, and its
// magnitude response as a table and a text plot).

#include <ostream>
#include <string>

#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "design/design_entry.h"

namespace quorvel {

// C and f of the one-line-per-design summary: K = 1, so every resistor is its coefficient.
inline constexpr float kSummaryCapacitor = 1;
inline constexpr float kSummaryFrequency = 100;

// Every design, grouped by family, one line each: label, claims, realised figures, relative
// errors, whether the exact values reach the label, the worst error of those values snapped to
// `series`, and UNSTABLE or OFF > 5 % where that holds.
void writeSummary(std::ostream& out, ESeries series = ESeries::E96);

// A part's value label exactly as the result screen prints it: " 11.3 K", " .01 uF".
std::string resultScreenLabel(const CircuitPart& part);

void writeDesignReport(std::ostream& out, const DesignEntry& entry, float capacitorC,
                       float frequencyHz, const DesignValues& values);

// The plot's size: it and its axis labels fit 80 columns; the middle column is f itself.
inline constexpr int kPlotColumns = 65;
inline constexpr int kPlotRows = 16;

}  // namespace quorvel
