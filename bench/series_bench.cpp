// The standard-value benchmark (not a test): for every design at C = .01 uF, f = 1 kHz, the
// exact values snapped to each E series by the previous search (each coefficient's two
// neighbours, shared places alike) and by the present one (each resistor on its own, the
// neighbourhood of standard_values.h), and how many designs each brings within 1 % and 3 %
// (worst error as DesignCheck defines it). Exits with 1 if the present search is worse than the
// previous one on any design: the guarantee says it never is.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/exact_values.h"
#include "analysis/parallel_work.h"
#include "analysis/standard_values.h"
#include "catalogue/design_catalogue.h"
#include "reference/previous_standard_search.h"

namespace {

using namespace quorvel;

constexpr float kCapacitor = 0.01f;
constexpr float kFrequency = 1000;
constexpr std::size_t kSeries = std::size(kAllSeries);

struct Row {
  const DesignEntry* entry = nullptr;
  std::array<double, kSeries> before{}, after{};
};

}  // namespace

int main() {
  std::vector<Row> rows;
  for (const FamilyTable& t : familyTables()) {
    for (const DesignEntry& e : t.designs) rows.push_back({&e, {}, {}});
  }
  const auto start = std::chrono::steady_clock::now();
  forEachIndex(rows.size(), [&](std::size_t i) {
    const DesignEntry& e = *rows[i].entry;
    const DesignValues table = *designValuesAt(e, kCapacitor, kFrequency);
    const DesignValues exact = exactValues(e, table, kFrequency).values;
    for (std::size_t s = 0; s < kSeries; ++s) {
      rows[i].before[s] = checkDesign(e, reference::previousSnapToSeries(e, exact, kFrequency, kAllSeries[s]), kFrequency).worstError();
      rows[i].after[s] = checkDesign(e, snapToSeries(e, exact, kFrequency, kAllSeries[s]).values, kFrequency).worstError();
    }
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("Designs within 1 %% and 3 %% (worst error) at C = .01 uF, f = 1 kHz, snapped from the exact values:\n");
  std::printf("  %-6s %-14s %12s %12s %12s %12s %8s\n", "series", "designs", "1 % before", "1 % after",
              "3 % before", "3 % after", "worse");
  int worse = 0;
  for (std::size_t s = 0; s < kSeries; ++s) {
    for (const bool secondOrder : {false, true}) {
      int n = 0, b1 = 0, a1 = 0, b3 = 0, a3 = 0, w = 0;
      for (const Row& r : rows) {
        const bool second = sallenKeyStageCount(*r.entry) != 2;  // one pole pair
        if (secondOrder && !second) continue;
        ++n;
        b1 += r.before[s] <= 0.01;
        a1 += r.after[s] <= 0.01;
        b3 += r.before[s] <= 0.03;
        a3 += r.after[s] <= 0.03;
        w += r.after[s] > r.before[s] * (1 + 1e-6) + 1e-12;
      }
      if (!secondOrder) worse += w;
      char label[32];
      std::snprintf(label, sizeof label, "%d%s", n, secondOrder ? " (2nd order)" : " (all)");
      std::printf("  %-6s %-14s %12d %12d %12d %12d %8d\n", seriesName(kAllSeries[s]).c_str(), label, b1, a1, b3, a3, w);
    }
  }
  for (const Row& r : rows) {
    for (std::size_t s = 0; s < kSeries; ++s) {
      if (r.after[s] > r.before[s] * (1 + 1e-6) + 1e-12) {
        std::printf("  worse: %s %s %.4f %% (previous %.4f %%)\n", std::string(r.entry->label).c_str(), seriesName(kAllSeries[s]).c_str(),
                    100 * r.after[s], 100 * r.before[s]);
      }
    }
  }
  std::printf("The coarsest series within 1 %% (present search):");
  std::array<int, kSeries + 1> coarsest{};
  for (const Row& r : rows) {
    std::size_t s = 0;
    while (s < kSeries && !(r.after[s] <= 0.01)) ++s;
    ++coarsest[s];
  }
  for (std::size_t s = 0; s < kSeries; ++s) std::printf(" %s %d,", seriesName(kAllSeries[s]).c_str(), coarsest[s]);
  std::printf(" none %d\n", coarsest[kSeries]);
  std::printf("Both searches on all %zu designs and %zu series: %.1f s on up to %u threads\n", rows.size(), kSeries, seconds,
              usableProcessors());
  return worse == 0 ? 0 : 1;
}
