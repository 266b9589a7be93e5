#include "synthesis/bessel_prototype.h"

#include <cmath>
#include <numbers>

#include "numeric/polynomial.h"

namespace quorvel {

namespace {

long double factorial(int n) {
  long double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// The reverse Bessel polynomial's coefficients, lowest power first.
Polynomial reverseBessel(int order) {
  Polynomial p;
  for (int k = 0; k <= order; ++k) {
    p.push_back(factorial(2 * order - k) / (std::ldexp(1.0L, order - k) * factorial(k) * factorial(order - k)));
  }
  return p;
}

double magnitudeSquared(const Polynomial& p, double w) {
  std::complex<long double> v = 0, s(0, w);
  for (std::size_t k = p.size(); k-- > 0;) v = v * s + p[k];
  return static_cast<double>(p[0] * p[0] / std::norm(v));
}

}  // namespace

double besselHalfPowerFrequency(int order) {
  const Polynomial p = reverseBessel(order);
  double lo = 1e-3, hi = 1e3;  // |H| falls monotonically
  for (int i = 0; i < 200; ++i) {
    const double mid = std::sqrt(lo * hi);
    (magnitudeSquared(p, mid) > 0.5 ? lo : hi) = mid;
  }
  return std::sqrt(lo * hi);
}

std::vector<PrototypeSection> besselSections(int order, bool delayNormalised) {
  const double scale = delayNormalised ? 1 : besselHalfPowerFrequency(order);
  // The roots lie near |s| = 1.
  const std::vector<Complex> roots = polynomialRoots(reverseBessel(order), 1.0L);
  std::vector<PrototypeSection> sections;
  for (const Complex& r : roots) {
    const double f0 = static_cast<double>(std::abs(r)) / scale;
    const bool real = std::fabs(r.imag()) <= 1e-9L * std::abs(r);
    if (real) {
      sections.push_back({f0, 0});
    } else if (r.imag() > 0) {
      sections.push_back({f0, static_cast<double>(std::abs(r) / (-2 * r.real()))});
    }
  }
  return sections;
}

}  // namespace quorvel
