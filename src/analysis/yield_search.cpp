#include "analysis/yield_search.h"

#include <algorithm>

namespace quorvel {

std::vector<TolerancePair> pairsByPrice() {
  struct Ranked {
    int sum, capacitorPlace;
    TolerancePair pair;
  };
  std::vector<Ranked> ranked;
  for (int r = 0; r < static_cast<int>(std::size(kResistorTolerances)); ++r) {
    for (int c = 0; c < static_cast<int>(std::size(kCapacitorTolerances)); ++c) {
      ranked.push_back({r + c, c, {kResistorTolerances[r], kCapacitorTolerances[c]}});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    return a.sum != b.sum ? a.sum < b.sum : a.capacitorPlace < b.capacitorPlace;
  });
  std::vector<TolerancePair> pairs;
  for (const Ranked& r : ranked) pairs.push_back(r.pair);
  return pairs;
}

YieldChoice chooseTolerances(const DesignEntry& entry, const DesignValues& values, double nominalHz,
                             double target, const ToleranceRun& run) {
  return chooseTolerances(claimOf(entry), buildDesignCircuit(entry, values), nominalHz, target, run);
}

YieldChoice chooseTolerances(const FilterClaim& claim, const DesignCircuit& circuit, double nominalHz,
                             double target, const ToleranceRun& run) {
  YieldChoice choice;
  choice.target = target;
  for (const TolerancePair& pair : pairsByPrice()) {
    ToleranceRun r = run;
    r.resistorTolerance = pair.resistor;
    r.capacitorTolerance = pair.capacitor;
    const ToleranceResult result = runTolerances(claim, circuit, nominalHz, r);
    const double yield = static_cast<double>(result.withinAll) / result.trials;
    choice.tried.push_back({pair, yield});
    if (yield >= target) {
      choice.chosen = pair;
      break;
    }
  }
  return choice;
}

}  // namespace quorvel
