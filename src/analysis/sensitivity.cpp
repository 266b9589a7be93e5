#include "analysis/sensitivity.h"

#include <algorithm>
#include <cmath>

#include "analysis/part_variation.h"
#include "analysis/response_figures.h"

namespace quorvel {

namespace {

// Small enough that the figures change smoothly over it (a 4th-order Chebyshev ripple edge can
// jump for a 1 % change), large against the float rounding of the values.
constexpr double kStep = 1e-3;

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
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<double> up(n, 1), down(n, 1);
    up[i] = 1 + kStep;
    down[i] = 1 - kStep;
    const Claimed a = claimedFigures(entry, variation.varied(up), nominalHz);
    const Claimed b = claimedFigures(entry, variation.varied(down), nominalHz);
    const double span = std::log((1 + kStep) / (1 - kStep));
    // NaN where the figure is zero or not found on either side (no ripple, say).
    auto slope = [&](double x, double y) {
      return x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y) ? std::log(x / y) / span : NAN;
    };
    PartSensitivity s{variation.parts()[i].name, variation.parts()[i].designRole, slope(a.gain, b.gain),
                      slope(a.frequency, b.frequency), std::nullopt, false};
    if (middle) s.middle = slope(a.middle, b.middle);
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
