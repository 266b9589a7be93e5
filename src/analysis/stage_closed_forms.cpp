#include "analysis/stage_closed_forms.h"

#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

std::optional<std::pair<double, double>> sallenKeyLowPassPair(double f0, double q, double k, double c1,
                                                              double c2, double ratioHint) {
  const double m = c2 / c1, a = std::sqrt(m), b = (m + 1 - k) / std::sqrt(m);
  double x;
  if (std::fabs(b) < 1e-12) {
    x = a * q;
  } else {
    double disc = 1 / (q * q) - 4 * a * b;
    if (disc < 0 && disc > -1e-12) disc = 0;
    if (disc < 0) return std::nullopt;
    const double lo = (1 / q - std::sqrt(disc)) / (2 * b), hi = (1 / q + std::sqrt(disc)) / (2 * b);
    if (b < 0) {
      x = lo;
    } else {
      const double t = std::sqrt(ratioHint);
      x = std::fabs(std::log(lo / t)) <= std::fabs(std::log(hi / t)) ? lo : hi;
    }
  }
  const double w0 = kTwoPi * f0;
  const double r2 = 1 / (w0 * std::sqrt(c1 * c2) * x);
  return std::pair{x * x * r2, r2};
}

double sallenKeyLowPassMinimumGain(double q, double c1, double c2) {
  const double m = c2 / c1;
  return m + 1 - 1 / (4 * q * q);
}

std::pair<double, double> sallenKeyHighPassPair(double f0, double q, double k, double c) {
  const double y = (1 / q + std::sqrt(1 / (q * q) - 8 * (1 - k))) / 4;
  const double r2 = 1 / (kTwoPi * f0 * c * y);
  return {y * y * r2, r2};
}

std::optional<std::array<double, 3>> multipleFeedbackLowPass(double f0, double q, double gain, double c1,
                                                             double c2) {
  // With R1 = R2 / gain and R3 = 1 / (w0^2 C1 C2 R2):
  // w0^2 C1 C2 R2^2 - (w0 C1 / Q) R2 + (1 + gain) = 0.
  const double w0 = kTwoPi * f0;
  const double a = w0 * w0 * c1 * c2, b = w0 * c1 / q, c = 1 + gain;
  double disc = b * b - 4 * a * c;
  if (disc < 0 && disc > -1e-12 * b * b) disc = 0;
  if (!(disc >= 0) || !(gain > 0)) return std::nullopt;
  double best = 0;
  for (const double r2 : {(b - std::sqrt(disc)) / (2 * a), (b + std::sqrt(disc)) / (2 * a)}) {
    if (!(r2 > 0)) continue;
    const double r3 = 1 / (a * r2);
    if (best == 0 || std::fabs(std::log(r2 / r3)) < std::fabs(std::log(best / (1 / (a * best))))) best = r2;
  }
  if (best == 0) return std::nullopt;
  return std::array<double, 3>{best / gain, best, 1 / (a * best)};
}

std::optional<std::array<double, 3>> multipleFeedbackBandPass(double f0, double q, double gain, double c) {
  const double w0 = kTwoPi * f0;
  const double shuntConductance = w0 * c * (2 * q - gain / q);
  if (!(shuntConductance > 0)) return std::nullopt;
  const double feedback = 2 * q / (w0 * c);
  return std::array<double, 3>{feedback / (2 * gain), 1 / shuntConductance, feedback};
}

std::optional<std::array<double, 4>> positiveFeedbackBandPass(double f0, double q, double gain, double c,
                                                              double d) {
  const double w0 = kTwoPi * f0;
  const double r0 = q * d / (w0 * c);
  const double r3 = gain * r0 * d;
  const double r2 = r3 / (2 - d);
  const double g1 = w0 * c * (q * d - 1 / (q * d) - (2 - d) / (gain * q * d * d));
  if (!(g1 > 0)) return std::nullopt;
  return std::array<double, 4>{r0, 1 / g1, r2, r3};
}

}  // namespace quorvel
