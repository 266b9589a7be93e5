#include "analysis/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/part_variation.h"
#include "analysis/response_figures.h"

namespace quorvel {

namespace {

// Small enough that the figures change smoothly over it (a 4th-order Chebyshev ripple edge can
// jump for a 1 % change), large against the float rounding of the values.
constexpr double kStep = 1e-3;
// The secant of a figure that is not smooth at the value: a 1 % change either side.
constexpr double kSecantStep = 1e-2;

struct Claimed {
  double gain, frequency, middle;
};

Claimed claimedFigures(const FilterClaim& entry, const DesignCircuit& circuit, double nominalHz) {
  const DesignFigures f = analyseDesign(entry, circuit, nominalHz);
  const double middle = entry.rippleDb ? f.rippleDb.value_or(NAN) : f.bandQ.value_or(NAN);
  return {f.gain, f.frequencyHz, middle};
}

}  // namespace

std::vector<PartSensitivity> partSensitivities(const DesignEntry& entry, const DesignValues& values,
                                               double nominalHz) {
  return partSensitivities(claimOf(entry), buildDesignCircuit(entry, values), nominalHz);
}

std::vector<PartSensitivity> partSensitivities(const FilterClaim& entry, const DesignCircuit& circuit,
                                               double nominalHz) {
  const PartVariation variation(circuit);
  const std::size_t n = variation.parts().size();
  const bool middle = entry.rippleDb || entry.q;
  std::vector<PartSensitivity> result;
  double largest = -1;
  std::size_t most = 0;
  const Claimed at = claimedFigures(entry, variation.varied(std::vector<double>(n, 1)), nominalHz);
  for (std::size_t i = 0; i < n; ++i) {
    auto figuresAt = [&](double step) {
      std::vector<double> up(n, 1), down(n, 1);
      up[i] = 1 + step;
      down[i] = 1 - step;
      return std::pair(claimedFigures(entry, variation.varied(up), nominalHz),
                       claimedFigures(entry, variation.varied(down), nominalHz));
    };
    const std::pair<Claimed, Claimed> near = figuresAt(kStep);
    const Claimed& a = near.first;
    const Claimed& b = near.second;
    const double upSpan = std::log1p(kStep), downSpan = -std::log1p(-kStep);
    // NaN where the figure is zero or not found on either side (no ripple, say).
    auto slope = [](double x, double y, double span) {
      return x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y) ? std::log(x / y) / span : NAN;
    };
    // Smooth where the slopes either side of the value agree to within a tenth (and 0.01), and
    // the central difference agrees with the secant of +-1 % to within a quarter (and 0.05).
    const std::pair<Claimed, Claimed> wide = figuresAt(kSecantStep);
    const double span = upSpan + downSpan;
    const double wideSpan = std::log((1 + kSecantStep) / (1 - kSecantStep));
    auto smooth = [&](double Claimed::*figure) {
      const double right = slope(a.*figure, at.*figure, upSpan), left = slope(at.*figure, b.*figure, downSpan);
      const double central = slope(a.*figure, b.*figure, span);
      const double secant = slope(wide.first.*figure, wide.second.*figure, wideSpan);
      return !(std::fabs(right - left) > 0.1 * std::max(std::fabs(right), std::fabs(left)) + 0.01) &&
             !(std::fabs(central - secant) > 0.25 * std::max(std::fabs(central), std::fabs(secant)) + 0.05);
    };
    const bool gainSmooth = smooth(&Claimed::gain);
    const bool frequencySmooth = smooth(&Claimed::frequency);
    const bool middleSmooth = !middle || smooth(&Claimed::middle);
    auto sensitivity = [&](bool isSmooth, double Claimed::*figure) {
      return isSmooth ? slope(a.*figure, b.*figure, span) : slope(wide.first.*figure, wide.second.*figure, wideSpan);
    };
    PartSensitivity s{variation.parts()[i].name, variation.parts()[i].designRole,
                      sensitivity(gainSmooth, &Claimed::gain), sensitivity(frequencySmooth, &Claimed::frequency),
                      std::nullopt};
    if (middle) s.middle = sensitivity(middleSmooth, &Claimed::middle);
    s.gainSecant = !gainSmooth;
    s.frequencySecant = !frequencySmooth;
    s.middleSecant = !middleSmooth;
    double size = 0;
    for (const double x : {s.gain, s.frequency, s.middle.value_or(0)}) {
      if (std::isfinite(x)) size = std::max(size, std::fabs(x));
    }
    if (size > largest) {
      largest = size;
      most = i;
    }
    result.push_back(s);
  }
  if (!result.empty()) result[most].most = true;
  return result;
}

}  // namespace quorvel
