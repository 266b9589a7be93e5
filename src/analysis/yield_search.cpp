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
  choice.ofMask = claim.mask.has_value();
  choice.mostBuilds = std::max(kMostYieldBuilds, run.trials);
  for (const TolerancePair& pair : pairsByPrice()) {
    ToleranceRun r = run;
    r.resistorTolerance = pair.resistor;
    r.capacitorTolerance = pair.capacitor;
    YieldTrial trial;
    trial.pair = pair;
    // The same seed's builds: each longer run holds the shorter one's builds and adds to them.
    for (r.trials = std::max(run.trials, 1);; r.trials = std::min(2 * r.trials, choice.mostBuilds)) {
      const ToleranceResult result = runTolerances(claim, circuit, nominalHz, r);
      const int count = choice.ofMask ? result.meetMask.value_or(0) : result.withinAll;
      trial.builds = result.trials;
      trial.interval = shareInterval(count, result.trials);
      trial.yield = trial.interval.share;
      if (trial.interval.low >= target) {
        trial.verdict = YieldVerdict::Meets;
        break;
      }
      if (trial.interval.high < target) {
        trial.verdict = YieldVerdict::Misses;
        break;
      }
      if (r.trials >= choice.mostBuilds) {
        trial.verdict = YieldVerdict::TooClose;
        break;
      }
    }
    choice.tried.push_back(trial);
    if (trial.verdict == YieldVerdict::Meets) {
      choice.chosen = pair;
      break;
    }
  }
  return choice;
}

}  // namespace quorvel
