#include "analysis/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "analysis/design_check.h"
#include "analysis/parallel_work.h"
#include "analysis/transfer_function.h"
#include "analysis/trial_builds.h"

namespace quorvel {

namespace {

// The trials are shared among threads in runs of this many; each trial has its own random
// stream, so the result does not depend on how they are shared.
constexpr std::size_t kTrialsPerTurn = 16;
// A build's figures from a scan coarser than the figures' own: two decades each side, dense
// around every pole pair, extrema and crossings refined to 1E-12. A build within tolerance has
// its features near the nominal frequency or at its poles, where the grid finds them.
constexpr ScanGrid kTrialGrid{50, 2, 12, 0.1, 1e-12};

}  // namespace

double nearestRankQuantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return std::numeric_limits<double>::quiet_NaN();
  const double rank = std::ceil(p * static_cast<double>(sorted.size()));
  const std::size_t i = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
  return sorted[i];
}

namespace {

// Each build's figures, handed to `take` with the build's number; `take` may be called from
// several threads at once, each number once.
void runTrials(const FilterClaim& entry, const TrialBuilds& builds, double nominalHz, int trials,
               const std::function<void(int, const DesignFigures&)>& take) {
  forEachIndex(
      static_cast<std::size_t>(std::max(trials, 0)),
      [&](std::size_t t) {
        take(static_cast<int>(t), figuresOfTransfer(entry, builds.transfer(t, nominalHz), nominalHz, kTrialGrid));
      },
      kTrialsPerTurn);
}

// What a build's figures leave for the spread: its stability and its errors.
struct TrialErrors {
  bool stable = false;
  bool withinAll = false;
  bool meetsMask = false;
  double errors[4] = {0, 0, 0, 0};  // gain, frequency, ripple (dB) or Q, the -3 dB point
  double rejectionDb = 0;           // band-reject: at the claimed frequency
};

}  // namespace

std::vector<DesignFigures> toleranceTrials(const DesignEntry& entry, const DesignValues& values,
                                           double nominalHz, const std::vector<double>& partTolerances,
                                           int trials, std::uint64_t seed) {
  std::vector<DesignFigures> results(static_cast<std::size_t>(trials));
  runTrials(claimOf(entry), TrialBuilds(entry, values, partTolerances, seed), nominalHz, trials,
            [&](int t, const DesignFigures& f) { results[static_cast<std::size_t>(t)] = f; });
  return results;
}

ToleranceResult runTolerances(const DesignEntry& entry, const DesignValues& values,
                              double nominalHz, const ToleranceRun& run) {
  return runTolerances(claimOf(entry), buildDesignCircuit(entry, values), nominalHz, run);
}

ToleranceResult runTolerances(const FilterClaim& entry, const DesignCircuit& circuit,
                              double nominalHz, const ToleranceRun& run) {
  // The set's own -3 dB point, which a Chebyshev build's is measured against.
  const double halfPower =
      entry.rippleDb ? figuresOfTransfer(entry, transferFunctionOf(circuit, nominalHz), nominalHz, kTrialGrid)
                           .halfPowerHz.value_or(std::numeric_limits<double>::quiet_NaN())
                     : 0;
  std::vector<TrialErrors> trials(static_cast<std::size_t>(run.trials));
  runTrials(entry, TrialBuilds(circuit, run), nominalHz, run.trials, [&](int t, const DesignFigures& f) {
    const DesignCheck c = checkFigures(entry, f, nominalHz);
    const double halfPowerError = f.halfPowerHz ? *f.halfPowerHz / halfPower - 1 : std::numeric_limits<double>::quiet_NaN();
    const bool reachesRejection = !c.rejectionShortfall || *c.rejectionShortfall == 0;
    trials[static_cast<std::size_t>(t)] = {f.stable, c.worstError() <= kFrequencyWindow && reachesRejection,
                                           f.meetsMask(entry),
                                           {c.gainError, c.frequencyError,
                                            c.rippleChangeDb ? *c.rippleChangeDb : c.qError.value_or(0), halfPowerError},
                                           f.rejectionDb.value_or(std::numeric_limits<double>::quiet_NaN())};
  });

  ToleranceResult result;
  result.trials = run.trials;
  std::vector<double> columns[4];
  std::vector<double> rejections;
  if (entry.mask) result.meetMask = 0;
  for (const TrialErrors& r : trials) {
    if (!r.stable) {
      ++result.unstable;
      continue;
    }
    if (std::fabs(r.errors[1]) <= kFrequencyWindow) ++result.withinWindow;
    result.withinAll += r.withinAll;
    if (result.meetMask) *result.meetMask += r.meetsMask;
    if (entry.rejectionDb && !std::isnan(r.rejectionDb)) rejections.push_back(r.rejectionDb);
    for (int f = 0; f < 4; ++f) {
      if (!std::isnan(r.errors[f])) columns[f].push_back(r.errors[f]);
    }
  }
  const bool middle = entry.rippleDb || entry.q;
  const std::string names[4] = {"gain", "frequency", entry.rippleDb ? "ripple" : "Q", "-3 dB point"};
  for (int f = 0; f < 4; ++f) {
    if ((f == 2 && !middle) || (f == 3 && !entry.rippleDb)) continue;
    std::sort(columns[f].begin(), columns[f].end());
    result.spreads.push_back({names[f], nearestRankQuantile(columns[f], 0.05), nearestRankQuantile(columns[f], 0.5),
                              nearestRankQuantile(columns[f], 0.95), f == 2 && entry.rippleDb.has_value()});
  }
  if (entry.rejectionDb) {
    std::sort(rejections.begin(), rejections.end());
    result.spreads.push_back({"rejection", nearestRankQuantile(rejections, 0.05), nearestRankQuantile(rejections, 0.5),
                              nearestRankQuantile(rejections, 0.95), true});
  }
  return result;
}

ShareInterval shareInterval(int count, int trials) {
  if (trials <= 0) return {std::numeric_limits<double>::quiet_NaN(), 0, 1};
  const double n = trials, p = count / n, z = 1.959963984540054, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace quorvel
