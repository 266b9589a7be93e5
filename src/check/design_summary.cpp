#include "check/design_summary.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "design/design_catalogue.h"
#include "check/design_report.h"
#include "analysis/exact_values.h"
#include "analysis/opamp_needs.h"
#include "analysis/standard_values.h"

namespace quorvel {

namespace {

constexpr unsigned kMostThreads = 4;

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
  // The designs are independent: a few threads take them in turn, each row in its own place.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < entries.size();) fillRow(*entries[i], series, rows[i]);
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  std::vector<std::thread> workers;
  for (unsigned k = 1; k < threads; ++k) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  return rows;
}

}  // namespace quorvel
