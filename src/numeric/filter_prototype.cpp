#include "numeric/filter_prototype.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

// Butterworth poles lie on the unit circle; Chebyshev poles on an ellipse of semi-axes
// sinh a and cosh a, a = asinh(1 / epsilon) / order.
struct PoleEllipse {
  double sinhA = 1, coshA = 1;
};

PoleEllipse poleEllipse(int order, std::optional<double> rippleDb) {
  if (!rippleDb) return {};
  const double epsilon = std::sqrt(std::pow(10.0, *rippleDb / 10) - 1);
  const double a = std::asinh(1 / epsilon) / order;
  return {std::sinh(a), std::cosh(a)};
}

}  // namespace

double prototypeRealPole(int order, std::optional<double> rippleDb) {
  return poleEllipse(order, rippleDb).sinhA;
}

std::vector<PrototypeStage> prototypeStages(int order, std::optional<double> rippleDb) {
  std::vector<PrototypeStage> stages;
  const auto [sinhA, coshA] = poleEllipse(order, rippleDb);
  for (int k = 1; k <= order / 2; ++k) {
    const double theta = (2 * k - 1) * std::numbers::pi / (2 * order);
    const double sigma = sinhA * std::sin(theta), omega = coshA * std::cos(theta);
    const double f0 = std::hypot(sigma, omega);
    stages.push_back({f0, f0 / (2 * sigma)});
  }
  std::sort(stages.begin(), stages.end(),
            [](const PrototypeStage& a, const PrototypeStage& b) { return a.q < b.q; });
  return stages;
}

}  // namespace quorvel
