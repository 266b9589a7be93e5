#include "analysis/standard_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/quick_figures.h"

namespace quorvel {

namespace {

// Beyond this many combinations the search ranks them by a linear model of the figures first.
constexpr int kExhaustiveLimit = 16;
// How many of the best-ranked combinations are then analysed.
constexpr int kRankedCandidates = 8;
constexpr double kJacobianStep = 1e-3;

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

// The logarithms of the claimed figures (gain, frequency, then ripple or Q); NaN where absent.
std::vector<double> logFigures(const DesignEntry& entry, const DesignValues& values, double nominalHz) {
  const DesignFigures fig = quickFigures(entry, buildDesignCircuit(entry, values), nominalHz);
  std::vector<double> f{std::log(fig.gain), std::log(fig.frequencyHz)};
  if (entry.rippleDb) f.push_back(std::log(fig.rippleDb.value_or(NAN)));
  if (entry.q) f.push_back(std::log(fig.bandQ.value_or(NAN)));
  return f;
}

std::vector<double> logClaims(const DesignEntry& entry, double nominalHz) {
  std::vector<double> c{std::log(static_cast<double>(entry.gain)), std::log(nominalHz)};
  if (entry.rippleDb) c.push_back(std::log(static_cast<double>(*entry.rippleDb)));
  if (entry.q) c.push_back(std::log(static_cast<double>(*entry.q)));
  return c;
}

}  // namespace

double worstClaimError(const DesignEntry& entry, const DesignValues& values, double nominalHz) {
  return checkFigures(entry, quickFigures(entry, buildDesignCircuit(entry, values), nominalHz), nominalHz)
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

  std::vector<std::uint32_t> candidates;
  if (combinations <= kExhaustiveLimit) {
    for (std::uint32_t m = 0; m < combinations; ++m) candidates.push_back(m);
  } else {
    // Rank every combination by the figures' first-order change from the unsnapped set.
    const std::vector<double> base = logFigures(entry, from, nominalHz);
    const std::vector<double> claims = logClaims(entry, nominalHz);
    std::vector<std::vector<double>> slope;  // slope[k][figure]: d log figure / d log resistor
    for (const Choice& c : choices) {
      DesignValues v = from;
      v.resistors[static_cast<std::size_t>(c.resistor)] *= static_cast<float>(1 + kJacobianStep);
      const double step = std::log(static_cast<double>(v.resistors[static_cast<std::size_t>(c.resistor)]) /
                                   from.resistors[static_cast<std::size_t>(c.resistor)]);
      const std::vector<double> moved = logFigures(entry, v, nominalHz);
      std::vector<double> s;
      for (std::size_t f = 0; f < base.size(); ++f) s.push_back((moved[f] - base[f]) / step);
      slope.push_back(s);
    }
    std::vector<std::pair<double, std::uint32_t>> ranked;
    for (std::uint32_t m = 0; m < combinations; ++m) {
      std::vector<double> e(base.size());
      for (std::size_t f = 0; f < base.size(); ++f) e[f] = base[f] - claims[f];
      for (std::size_t k = 0; k < choices.size(); ++k) {
        const double to = (m >> k) & 1 ? choices[k].above : choices[k].below;
        const double d = std::log(to / from.resistors[static_cast<std::size_t>(choices[k].resistor)]);
        for (std::size_t f = 0; f < base.size(); ++f) e[f] += slope[k][f] * d;
      }
      double worst = 0;
      for (double x : e) worst = std::max(worst, std::isnan(x) ? HUGE_VAL : std::fabs(std::expm1(x)));
      ranked.push_back({worst, m});
    }
    std::sort(ranked.begin(), ranked.end());
    for (int i = 0; i < kRankedCandidates && i < static_cast<int>(ranked.size()); ++i) {
      candidates.push_back(ranked[static_cast<std::size_t>(i)].second);
    }
    candidates.push_back(nearestMask);
  }

  std::uint32_t bestMask = nearestMask;
  double best = worstClaimError(entry, result.nearest, nominalHz);
  for (std::uint32_t m : candidates) {
    if (m == nearestMask) continue;
    const double e = worstClaimError(entry, withChoices(from, choices, m), nominalHz);
    if (e < best) {
      best = e;
      bestMask = m;
    }
  }
  if (combinations > kExhaustiveLimit) {
    // From the best found, change one resistor at a time while that helps.
    for (bool improved = true; improved;) {
      improved = false;
      for (std::size_t k = 0; k < choices.size(); ++k) {
        const std::uint32_t m = bestMask ^ (1u << k);
        const double e = worstClaimError(entry, withChoices(from, choices, m), nominalHz);
        if (e < best) {
          best = e;
          bestMask = m;
          improved = true;
        }
      }
    }
  }
  result.values = withChoices(from, choices, bestMask);
  return result;
}

}  // namespace quorvel
