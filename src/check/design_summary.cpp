#include "check/design_summary.h"


#include "design/design_catalogue.h"
#include "check/design_report.h"
#include "analysis/exact_values.h"
#include "analysis/opamp_needs.h"
#include "analysis/parallel_work.h"
#include "analysis/standard_values.h"

namespace quorvel {

namespace {

void fillRow(const DesignEntry& entry, ESeries series, SummaryRow& row) {
  row.entry = &entry;
  const std::optional<DesignValues> values = designValuesAt(entry, kSummaryCapacitor, kSummaryFrequency, nullptr);
  if (!values) return;  // cannot happen at K = 1
  row.table = checkDesign(entry, *values, kSummaryFrequency);
  row.leastGbwHz = commonLeastGbw(entry, *values, kSummaryFrequency);
  const ExactValues exact = exactValues(entry, *values, kSummaryFrequency);
  row.exactWorst = checkDesign(entry, exact.values, kSummaryFrequency).worstError();
  row.exactReaches = exact.realisable && row.exactWorst <= kExactLimit;
  const StandardValues snapped = snapToSeries(entry, exact.values, kSummaryFrequency, series);
  row.seriesWorst = checkDesign(entry, snapped.values, kSummaryFrequency).worstError();
}

}  // namespace

std::vector<SummaryRow> summaryRows(ESeries series) {
  std::vector<const DesignEntry*> entries;
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) entries.push_back(&entry);
  }
  std::vector<SummaryRow> rows(entries.size());
  // The designs are independent: threads take them in turn, each row in its own place.
  forEachIndex(entries.size(), [&](std::size_t i) { fillRow(*entries[i], series, rows[i]); });
  return rows;
}

}  // namespace quorvel
