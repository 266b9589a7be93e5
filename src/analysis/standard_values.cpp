#include "analysis/standard_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/design_check.h"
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
  const std::uint32_t combinations = 1u << choices.size();

  // Rank them all.
  std::vector<std::pair<double, std::uint32_t>> ranked;
  for (std::uint32_t m = 0; m < combinations; ++m) {
    const DesignCircuit circuit = buildDesignCircuit(entry, withChoices(from, choices, m));
    const TransferFunction transfer = transferFunctionOf(circuit, nominalHz);
    const DesignFigures figures = figuresOfTransfer(entry, transfer, nominalHz, kRankingGrid);
    ranked.push_back({checkFigures(entry, figures, nominalHz).worstError(), m});
  }
  std::sort(ranked.begin(), ranked.end());

  std::uint32_t bestMask = nearestMask;
  double best = worstClaimError(entry, result.nearest, nominalHz);
  for (int i = 0; i < kRefinedCandidates && i < static_cast<int>(ranked.size()); ++i) {
    const std::uint32_t m = ranked[static_cast<std::size_t>(i)].second;
    if (m == nearestMask) continue;
    const double e = worstClaimError(entry, withChoices(from, choices, m), nominalHz);
    if (e < best) {
      best = e;
      bestMask = m;
    }
  }
  result.values = withChoices(from, choices, bestMask);
  return result;
}

}  // namespace quorvel
