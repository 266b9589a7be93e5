#include "analysis/response_peak.h"

#include <algorithm>
#include <cmath>

#include "numeric/golden_section.h"

namespace quorvel {

namespace {

constexpr int kPointsPerDecade = 200;
constexpr int kResonancePoints = 200;  // each side of a pole pair, in steps of 0.05 half-bandwidths

}  // namespace

FrequencyPeak peakOverFrequency(const std::function<double(double)>& value, double fromHz, double toHz,
                                const std::vector<PolePair>& poles) {
  std::vector<double> hz;
  const int points = std::max(2, static_cast<int>(std::ceil(std::log10(toHz / fromHz) * kPointsPerDecade)));
  for (int i = 0; i <= points; ++i) hz.push_back(fromHz * std::pow(toHz / fromHz, static_cast<double>(i) / points));
  for (const PolePair& p : poles) {
    if (!(p.f0Hz > 0) || !std::isfinite(p.q) || std::fabs(p.q) < 0.5) continue;
    for (int t = -kResonancePoints; t <= kResonancePoints; ++t) {
      hz.push_back(p.f0Hz * (1 + t * 0.05 / (2 * std::fabs(p.q))));
    }
  }
  std::erase_if(hz, [&](double f) { return !(f >= fromHz && f <= toHz); });
  std::sort(hz.begin(), hz.end());
  hz.erase(std::unique(hz.begin(), hz.end()), hz.end());
  std::size_t best = 0;
  std::vector<double> v(hz.size());
  for (std::size_t i = 0; i < hz.size(); ++i) {
    v[i] = value(hz[i]);
    if (v[i] > v[best]) best = i;
  }
  FrequencyPeak peak{hz[best], v[best]};
  if (best == 0 || best + 1 == hz.size()) return peak;
  const GoldenSectionResult refined = goldenSection(value, hz[best - 1], hz[best + 1], true, 200, 1e-12);
  if (refined.value > peak.value) peak = {refined.x, refined.value};
  return peak;
}

}  // namespace quorvel
