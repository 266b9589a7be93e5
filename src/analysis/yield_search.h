#pragma once
// The tolerances to buy: of the usual resistor tolerances (5, 2, 1, 0.5, 0.1 %) and capacitor
// tolerances (20, 10, 5, 2, 1 %), the cheapest pair whose tolerance run puts at least the
// yield asked for of the builds within 2 % on every claimed figure (ToleranceResult::withinAll:
// the frequency, the gain, the Q, the ripple's change in dB as its share, a notch's rejection),
// or, where the claim has a mask, of the builds that meet the mask.
//
// Each pair's run decides with confidence: it starts with the run's trials and doubles them,
// up to kMostYieldBuilds, until the share's 95 % interval lies wholly at or above the yield (the
// pair meets it) or wholly below (it does not). A pair still straddling the yield at the cap is
// too close to call, and is not bought.
//
// Cheapest first: the pairs in order of the sum of the two tolerances' places in their lists
// (each step tighter costs one more), and at the same sum the tighter resistors first (they
// cost less than tighter capacitors). The first pair that meets the yield is chosen, so every
// pair before it in that order, the next looser among them, does not.

#include <optional>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/filter_claim.h"
#include "analysis/monte_carlo.h"
#include "catalogue/design_entry.h"

namespace quorvel {

inline constexpr double kResistorTolerances[] = {0.05, 0.02, 0.01, 0.005, 0.001};
inline constexpr double kCapacitorTolerances[] = {0.20, 0.10, 0.05, 0.02, 0.01};

struct TolerancePair {
  double resistor = 0;  // fractions
  double capacitor = 0;
};

// All 25 pairs, cheapest first.
std::vector<TolerancePair> pairsByPrice();

// The most builds a pair's run takes before it calls the pair too close to call.
inline constexpr int kMostYieldBuilds = 64000;

enum class YieldVerdict { Meets, Misses, TooClose };

struct YieldTrial {
  TolerancePair pair;
  double yield = 0;  // the share of builds within 2 % on every claimed figure, or meeting the mask
  int builds = 0;    // the builds the run took to decide
  ShareInterval interval;  // the share's 95 % interval
  YieldVerdict verdict = YieldVerdict::Misses;
};

struct YieldChoice {
  double target = 0;                  // the yield asked for, a fraction
  bool ofMask = false;                // the share is of the builds that meet the mask
  int mostBuilds = kMostYieldBuilds;  // the cap on each pair's builds
  std::vector<YieldTrial> tried;      // in order, the chosen pair last when one meets it
  std::optional<TolerancePair> chosen;  // nothing: not even 0.1 % and 1 % meet it
};

// `run` gives the trials and seed of each pair's run.
YieldChoice chooseTolerances(const DesignEntry& entry, const DesignValues& values, double nominalHz,
                             double target, const ToleranceRun& run);
YieldChoice chooseTolerances(const FilterClaim& claim, const DesignCircuit& circuit, double nominalHz,
                             double target, const ToleranceRun& run);

}  // namespace quorvel
