/*
 * Tries every combination of nearby standard capacitors: each goes through exactValues and then
 * snapToSeries, and the one with the lowest worst error is kept. A separate test tells whether a
 * design's capacitors already belong to a series. Both count the shunt capacitor only for low-pass
 * entries.
 */
#include "analysis/capacitor_choice.h"

#include <limits>

namespace quorvel {

namespace {

bool hasShunt(const DesignEntry& entry) { return entry.family == Family::LowPass; }

std::vector<float> candidates(ESeries series, float microfarads) {
  std::vector<float> c;
  for (double m : seriesNeighbourhood(series, microfarads, 1)) c.push_back(static_cast<float>(m));
  return c;
}

}  // namespace

bool capacitorsInSeries(const DesignEntry& entry, const DesignValues& values, ESeries series) {
  return isSeriesMember(series, values.capacitor) && (!hasShunt(entry) || isSeriesMember(series, values.shuntCapacitor));
}

std::optional<CapacitorChoice> chooseCapacitors(const DesignEntry& entry, const DesignValues& table,
                                                double frequencyHz, ESeries capacitorSeries,
                                                ESeries resistorSeries) {
  const std::vector<float> cs = candidates(capacitorSeries, table.capacitor);
  // Without a shunt the list holds just the table's value, so the inner loop runs once: three
  // candidates for C give 3 combinations, against 9 when the shunt has three as well.
  const std::vector<float> shunts = hasShunt(entry) ? candidates(capacitorSeries, table.shuntCapacitor)
                                                    : std::vector<float>{table.shuntCapacitor};
  std::optional<CapacitorChoice> best;
  double bestError = std::numeric_limits<double>::infinity();
  int combinations = 0;
  for (float c : cs) {
    for (float shunt : shunts) {
      DesignValues withCaps = table;
      withCaps.capacitor = c;
      withCaps.shuntCapacitor = hasShunt(entry) ? shunt : table.shuntCapacitor;
      // Counted before the realisable test, so combinations passed over are included.
      ++combinations;
      ExactValues exact = exactValues(entry, withCaps, frequencyHz);
      if (!exact.realisable) continue;
      StandardValues standard = snapToSeries(entry, exact.values, frequencyHz, resistorSeries);
      // Strictly less, so on a tie the earlier combination stays.
      if (standard.worstError < bestError) {
        bestError = standard.worstError;
        best = CapacitorChoice{capacitorSeries, withCaps, std::move(exact), std::move(standard), 0};
      }
    }
  }
  // The total is known only after the loops; best was stored with 0.
  if (best) best->combinations = combinations;
  return best;
}

}  // namespace quorvel
