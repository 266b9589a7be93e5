#include "analysis/step_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

using Matrix = std::vector<long double>;  // square, row-major

Matrix multiply(const Matrix& a, const Matrix& b, std::size_t n) {
  Matrix c(n * n, 0.0L);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t k = 0; k < n; ++k) {
      const long double x = a[i * n + k];
      if (x == 0) continue;
      for (std::size_t j = 0; j < n; ++j) c[i * n + j] += x * b[k * n + j];
    }
  }
  return c;
}

// e^M by scaling and squaring with a Taylor series; M finite (an infinite norm is never halved
// below 1/2).
Matrix exponential(Matrix m, std::size_t n) {
  long double norm = 0;
  for (long double x : m) norm = std::max(norm, std::fabs(x));
  int squarings = 0;
  while (std::isfinite(norm) && norm * static_cast<long double>(n) > 0.5L) {
    norm /= 2;
    ++squarings;
  }
  for (long double& x : m) x = std::ldexp(x, -squarings);
  Matrix result(n * n, 0.0L), term(n * n, 0.0L);
  for (std::size_t i = 0; i < n; ++i) result[i * n + i] = term[i * n + i] = 1;
  for (int k = 1; k <= 24; ++k) {
    term = multiply(term, m, n);
    for (long double& x : term) x /= k;
    for (std::size_t i = 0; i < n * n; ++i) result[i] += term[i];
  }
  for (int s = 0; s < squarings; ++s) result = multiply(result, result, n);
  return result;
}

// The slowest decay rate (per second) of the pole pairs; nothing when one is unstable or does
// not decay at all (a Q of infinity: it rings for ever, and no run would see it settle).
std::optional<double> slowestDecay(const std::vector<PolePair>& poles, double nominalHz) {
  double slowest = HUGE_VAL;
  for (const PolePair& p : poles) {
    if (!p.stable()) return std::nullopt;
    const double w0 = 2 * std::numbers::pi * p.f0Hz, h = 1 / (2 * p.q);
    const double rate = h >= 1 ? w0 * (h - std::sqrt(h * h - 1)) : w0 * h;
    if (!(rate > 0)) return std::nullopt;
    slowest = std::min(slowest, rate);
  }
  return std::isfinite(slowest) ? slowest : 2 * std::numbers::pi * nominalHz;
}

// The coefficients of p(w s), trimmed of leading ones too small to count at |s| = 1.
std::vector<long double> scaled(const Polynomial& p, long double w) {
  std::vector<long double> c;
  long double power = 1, largest = 0;
  for (long double x : p) {
    c.push_back(x * power);
    largest = std::max(largest, std::fabs(c.back()));
    power *= w;
  }
  while (c.size() > 1 && std::fabs(c.back()) < 1e-13L * largest) c.pop_back();
  return c;
}

// The time at which the line through (t0, y0) and (t1, y1) reaches `level`.
double crossing(double t0, double y0, double t1, double y1, double level) {
  return y1 == y0 ? t1 : t0 + (t1 - t0) * (level - y0) / (y1 - y0);
}

}  // namespace

std::optional<StepFigures> stepResponse(const Polynomial& numerator, const Polynomial& denominator,
                                        double nominalHz, const std::vector<PolePair>& poles,
                                        double passBandGain) {
  const std::optional<double> decay = slowestDecay(poles, nominalHz);
  if (!decay) return std::nullopt;
  const long double w = 2 * std::numbers::pi_v<long double> * nominalHz;
  std::vector<long double> d = scaled(denominator, w), num = scaled(numerator, w);
  const std::size_t n = d.size() - 1;
  if (n == 0 || num.size() > d.size()) return std::nullopt;
  const long double lead = d.back();
  for (long double& x : d) x /= lead;
  for (long double& x : num) x /= lead;
  num.resize(d.size(), 0.0L);
  const long double feedthrough = num[n];
  std::vector<long double> c(n);
  for (std::size_t k = 0; k < n; ++k) c[k] = num[k] - feedthrough * d[k];

  // Run length and step, in scaled time (t w).
  double fastestHz = nominalHz;
  for (const PolePair& p : poles) fastestHz = std::max(fastestHz, p.f0Hz);
  const double seconds = 16 / *decay;
  if (!std::isfinite(seconds * fastestHz)) return std::nullopt;  // a decay too slow to run out
  const long long steps = std::clamp(static_cast<long long>(std::ceil(seconds * fastestHz * 400)), 20000LL, 2000000LL);
  const long double h = static_cast<long double>(seconds) * w / steps;
  auto finite = [](const std::vector<long double>& v) {
    return std::all_of(v.begin(), v.end(), [](long double x) { return std::isfinite(x); });
  };
  if (!std::isfinite(h) || !finite(d) || !finite(num)) return std::nullopt;  // no run to take

  // exp([[A, b], [0, 0]] h) = [[Phi, Gamma], [0, 1]].
  const std::size_t m = n + 1;
  Matrix augmented(m * m, 0.0L);
  for (std::size_t i = 0; i + 1 < n; ++i) augmented[i * m + i + 1] = h;
  for (std::size_t k = 0; k < n; ++k) augmented[(n - 1) * m + k] = -d[k] * h;
  augmented[(n - 1) * m + n] = h;
  const Matrix e = exponential(augmented, m);

  StepFigures f;
  f.initialValue = static_cast<double>(feedthrough);
  f.finalValue = static_cast<double>(num[0] / d[0]);
  f.endsAtZero = !(std::fabs(f.finalValue) > 1e-9 * std::fabs(passBandGain));
  const double level = f.finalValue;
  const double reference = f.endsAtZero ? std::fabs(passBandGain) : std::fabs(f.finalValue);
  f.reference = reference;
  const double sign = f.endsAtZero || f.finalValue > 0 ? 1 : -1;
  const bool rises = !f.endsAtZero && std::fabs(f.initialValue) < kRiseFrom * reference;

  // The stepping itself in double: the transition matrix is exact to long double already, and
  // the run's rounding (a few steps' worth of 1e-16 each) stays far below the figures' digits.
  std::vector<double> step(n * m), gamma(n), out(n), x(n, 0.0), next(n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) step[i * n + j] = static_cast<double>(e[i * m + j]);
    gamma[i] = static_cast<double>(e[i * m + n]);
    out[i] = static_cast<double>(c[i]);
  }
  const double through = static_cast<double>(feedthrough);
  const double dt = seconds / static_cast<double>(steps);
  const long long every = std::max(1LL, steps / 1000);
  double previous = f.initialValue, highest = sign * f.initialValue, peak = std::fabs(f.initialValue);
  const double band = kSettlingBand * reference;
  // The last sample outside the band and whether the next has been seen: the settling time is
  // where the response crossed into the band between them.
  double settled = 0;
  bool outside = std::fabs(f.initialValue - level) > band;
  std::optional<double> t10, t90;
  f.curve.push_back({0, f.initialValue});
  for (long long k = 1; k <= steps; ++k) {
    for (std::size_t i = 0; i < n; ++i) {
      double sum = gamma[i];
      for (std::size_t j = 0; j < n; ++j) sum += step[i * n + j] * x[j];
      next[i] = sum;
    }
    x.swap(next);
    double y = through;
    for (std::size_t i = 0; i < n; ++i) y += out[i] * x[i];
    const double value = y, t = dt * static_cast<double>(k);
    highest = std::max(highest, sign * value);
    peak = std::max(peak, std::fabs(value));
    if (std::fabs(value - level) > band) {
      outside = true;
    } else if (outside) {
      outside = false;
      settled = crossing(t - dt, previous, t, value, level + (previous > level ? band : -band));
    }
    if (rises) {
      auto reached = [&](double fraction) { return sign * value >= fraction * reference; };
      if (!t10 && reached(kRiseFrom)) t10 = crossing(t - dt, sign * previous, t, sign * value, kRiseFrom * reference);
      if (!t90 && reached(kRiseTo)) t90 = crossing(t - dt, sign * previous, t, sign * value, kRiseTo * reference);
    }
    if (k % every == 0) f.curve.push_back({t, value});
    previous = value;
  }
  f.settlingSeconds = outside ? seconds : settled;  // still outside at the end: the whole run
  f.peak = peak / reference;
  if (!f.endsAtZero) f.overshoot = std::max(0.0, highest / reference - 1);
  if (t10 && t90) f.riseSeconds = *t90 - *t10;
  return f;
}

}  // namespace quorvel
