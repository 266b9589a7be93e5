#include "analysis/standard_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/part_variation.h"
#include "analysis/transfer_function.h"
#include "analysis/response_figures.h"

namespace quorvel {

namespace {

// Every combination is ranked on a coarse scan (the refined extrema and crossings are the
// same; only features far from the pass band or narrower than the grid could be missed), and
// the best few, with plain nearest snapping, are then analysed in full.
constexpr ScanGrid kRankingGrid{40, 1.5, 12, 0.25, 1e-10};
constexpr int kRefinedCandidates = 4;

struct Choice {
  int resistor;  // index into DesignValues::resistors
  float below;
  float above;
};

DesignValues withChoices(const DesignValues& base, const std::vector<Choice>& choices, std::uint32_t mask) {
  DesignValues v = base;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    v.resistors[static_cast<std::size_t>(choices[k].resistor)] = (mask >> k) & 1 ? choices[k].above : choices[k].below;
  }
  return v;
}

}  // namespace

double worstClaimError(const DesignEntry& entry, const DesignValues& values, double nominalHz) {
  return checkFigures(entry, analyseDesign(entry, buildDesignCircuit(entry, values), nominalHz), nominalHz)
      .worstError();
}

StandardValues snapToSeries(const DesignEntry& entry, const DesignValues& from, double nominalHz,
                            ESeries series) {
  StandardValues result{series, from, from};
  std::vector<Choice> choices;
  for (int i = 0; i < entry.coefficientCount; ++i) {
    if (entry.openCircuit && entry.openCircuit->resistor == i) continue;  // stands open
    const std::size_t k = static_cast<std::size_t>(i);
    const SeriesNeighbours n = seriesNeighbours(series, from.resistors[k]);
    result.nearest.resistors[k] = static_cast<float>(nearestInSeries(series, from.resistors[k]));
    result.values.resistors[k] = result.nearest.resistors[k];
    if (n.below != n.above) choices.push_back({i, static_cast<float>(n.below), static_cast<float>(n.above)});
  }
  if (choices.empty()) return result;

  std::uint32_t nearestMask = 0;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    if (result.nearest.resistors[static_cast<std::size_t>(choices[k].resistor)] == choices[k].above) nearestMask |= 1u << k;
  }
  const std::uint32_t bestMask = bestCombination(
      choices.size(), nearestMask,
      [&](std::uint32_t m) {
        const DesignCircuit circuit = buildDesignCircuit(entry, withChoices(from, choices, m));
        const TransferFunction transfer = transferFunctionOf(circuit, nominalHz);
        const DesignFigures figures = figuresOfTransfer(entry, transfer, nominalHz, kRankingGrid);
        return checkFigures(entry, figures, nominalHz).worstError();
      },
      [&](std::uint32_t m) { return worstClaimError(entry, withChoices(from, choices, m), nominalHz); });
  result.values = withChoices(from, choices, bestMask);
  return result;
}

std::uint32_t bestCombination(std::size_t choices, std::uint32_t nearestMask,
                              const std::function<double(std::uint32_t)>& ranking,
                              const std::function<double(std::uint32_t)>& judged) {
  const std::uint32_t combinations = 1u << choices;
  std::vector<std::pair<double, std::uint32_t>> ranked;
  for (std::uint32_t m = 0; m < combinations; ++m) ranked.push_back({ranking(m), m});
  std::sort(ranked.begin(), ranked.end());
  std::uint32_t bestMask = nearestMask;
  double best = judged(nearestMask);
  for (int i = 0; i < kRefinedCandidates && i < static_cast<int>(ranked.size()); ++i) {
    const std::uint32_t m = ranked[static_cast<std::size_t>(i)].second;
    if (m == nearestMask) continue;
    const double e = judged(m);
    if (e < best) {
      best = e;
      bestMask = m;
    }
  }
  return bestMask;
}

namespace {

// The resistors among `among` (indices into the whole circuit's parts) with two neighbours to
// choose from, and the mask of the nearest members.
struct PartChoices {
  std::vector<std::size_t> index;
  std::vector<float> below, above;
  std::uint32_t nearestMask = 0;
};

PartChoices partChoices(const std::vector<CircuitPart>& parts, const std::vector<std::size_t>& among,
                        ESeries series, std::vector<float>* nearest) {
  PartChoices c;
  for (const std::size_t i : among) {
    if (parts[i].kind != CircuitPart::Kind::Resistor) continue;
    const SeriesNeighbours n = seriesNeighbours(series, parts[i].value);
    (*nearest)[i] = static_cast<float>(nearestInSeries(series, parts[i].value));
    if (n.below == n.above) continue;
    if ((*nearest)[i] == static_cast<float>(n.above)) c.nearestMask |= 1u << c.index.size();
    c.index.push_back(i);
    c.below.push_back(static_cast<float>(n.below));
    c.above.push_back(static_cast<float>(n.above));
  }
  return c;
}

std::vector<float> withMask(std::vector<float> values, const PartChoices& c, std::uint32_t mask) {
  for (std::size_t k = 0; k < c.index.size(); ++k) values[c.index[k]] = (mask >> k) & 1 ? c.above[k] : c.below[k];
  return values;
}

double relativeMiss(double realised, double target) {
  const double e = std::fabs(realised / target - 1);
  return std::isnan(e) ? HUGE_VAL : e;
}

// A pole section's worst miss of its target: natural frequency, Q where it has one, gain.
double sectionMiss(const Circuit& section, bool lowPass, const StageTarget& target, double nominalHz) {
  const RationalFunction h = nodalRationalFunction(section, nominalHz);
  const double gain = lowPass ? h.dcGain() : h.highFrequencyGain();
  const PolePair p = dominantPolePair(h.denominator, nominalHz);
  if (!p.stable()) return HUGE_VAL;
  double worst = std::max(relativeMiss(p.f0Hz, target.f0Hz), relativeMiss(gain, target.gain));
  if (target.q > 0) worst = std::max(worst, relativeMiss(p.q, target.q));
  return worst;
}

constexpr std::size_t kMostWholeChoices = 8;
constexpr int kPolishPasses = 4;

}  // namespace

CircuitStandardValues snapCircuitToSeries(const FilterClaim& claim, const DesignCircuit& from,
                                          double nominalHz, ESeries series,
                                          const std::vector<StageTarget>& sectionTargets) {
  const PartVariation variation(from);
  const std::vector<CircuitPart>& parts = variation.parts();
  std::vector<float> nearest;
  for (const CircuitPart& p : parts) nearest.push_back(p.value);
  std::vector<std::size_t> all(parts.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const PartChoices whole = partChoices(parts, all, series, &nearest);
  std::vector<float> chosen = nearest;
  auto worstOf = [&](const std::vector<float>& values, const ScanGrid& grid) {
    const DesignCircuit c = variation.withValues(values);
    return checkFigures(claim, figuresOfTransfer(claim, transferFunctionOf(c, nominalHz), nominalHz, grid), nominalHz)
        .worstError();
  };

  if (whole.index.size() <= kMostWholeChoices || from.poleSections.size() != sectionTargets.size()) {
    // The whole claim, as for a design of the tables.
    const std::size_t n = std::min(whole.index.size(), kMostWholeChoices);
    const std::uint32_t best = bestCombination(
        n, whole.nearestMask & ((1u << n) - 1),
        [&](std::uint32_t m) { return worstOf(withMask(nearest, whole, m), kRankingGrid); },
        [&](std::uint32_t m) { return worstOf(withMask(nearest, whole, m), ScanGrid{}); });
    chosen = withMask(nearest, whole, best);
  } else {
    // Section by section, each against its own target.
    const bool lowPass = claim.family != Family::HighPass;
    for (std::size_t s = 0; s < from.poleSections.size(); ++s) {
      std::vector<std::size_t> own;
      for (const CircuitPart& p : from.poleSections[s].parts) {
        for (std::size_t i = 0; i < parts.size(); ++i) {
          if (parts[i].role == p.role) own.push_back(i);
        }
      }
      std::vector<float> scratch = nearest;
      const PartChoices c = partChoices(parts, own, series, &scratch);
      auto miss = [&](std::uint32_t m) {
        return sectionMiss(variation.withValues(withMask(chosen, c, m)).poleSections[s], lowPass, sectionTargets[s],
                           nominalHz);
      };
      chosen = withMask(chosen, c, bestCombination(c.index.size(), c.nearestMask, miss, miss));
    }
  }
  // Then each resistor in turn to its other neighbour wherever that lessens the whole claim's
  // worst error, until none does.
  double worst = worstOf(chosen, ScanGrid{});
  for (int pass = 0; pass < kPolishPasses; ++pass) {
    bool better = false;
    for (std::size_t k = 0; k < whole.index.size(); ++k) {
      std::vector<float> trial = chosen;
      float& v = trial[whole.index[k]];
      v = v == whole.above[k] ? whole.below[k] : whole.above[k];
      const double e = worstOf(trial, ScanGrid{});
      if (e < worst) {
        worst = e;
        chosen = std::move(trial);
        better = true;
      }
    }
    if (!better) break;
  }
  if (worstOf(nearest, ScanGrid{}) <= worst) chosen = nearest;  // never worse than plain snapping
  return {series, variation.withValues(chosen), variation.withValues(nearest)};
}

}  // namespace quorvel
