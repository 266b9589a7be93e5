// The share of builds that meet a mask, against an independent Monte Carlo of the same set: a
// 2nd-order 1 dB Chebyshev Sallen-Key unity-gain low-pass at 1 kHz, whose response is
// 1 / (1 + s C2 (R1 + R2) + s^2 R1 R2 C1 C2) (C1 the feedback capacitor, C2 to ground), each
// part drawn here with a generator of its own, the mask read off a dense sweep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <random>
#include <string>

#include "analysis/monte_carlo.h"
#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

constexpr double kF = 1000, kStop = 3000, kAttenuation = 18;

// The share of builds whose pass band (DC to F) varies by at most `passRipple` dB and whose
// gain from the stop frequency up lies at least kAttenuation below the pass band's highest.
double independentMaskYield(std::map<std::string, double> parts, double passRipple, double rTol, double cTol,
                            int trials) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> unit(-1, 1);
  int meet = 0;
  for (int t = 0; t < trials; ++t) {
    const double r1 = parts["R1"] * (1 + rTol * unit(random)), r2 = parts["R2"] * (1 + rTol * unit(random));
    const double c1 = parts["C1"] * (1 + cTol * unit(random)), c2 = parts["C2"] * (1 + cTol * unit(random));
    auto gain = [&](double hz) {
      const std::complex<double> s(0, 2 * std::numbers::pi * hz);
      return std::abs(1.0 / (1.0 + s * c2 * (r1 + r2) + s * s * r1 * r2 * c1 * c2));
    };
    double highest = 1, lowest = 1;  // the DC gain
    for (int i = 0; i <= 800; ++i) {
      const double g = gain(kF * std::pow(10.0, -2 + i / 400.0));  // 10 Hz to F, F included
      highest = std::max(highest, g);
      lowest = std::min(lowest, g);
    }
    double stop = 0;
    for (int i = 0; i <= 100; ++i) stop = std::max(stop, gain(kStop * std::pow(10.0, i / 50.0)));
    meet += 20 * std::log10(highest / lowest) <= passRipple && 20 * std::log10(highest / stop) >= kAttenuation;
  }
  return static_cast<double>(meet) / trials;
}

TEST(MaskYield, AgreesWithAnIndependentMonteCarloOfTheSameSet) {
  struct Case {
    double passRipple, rTol, cTol;
  };
  for (const Case c : {Case{1.1, 0.01, 0.05}, Case{1.2, 0.01, 0.05}, Case{1.1, 0.01, 0.02}}) {
    SCOPED_TRACE("pass band " + std::to_string(c.passRipple) + " dB, C " + std::to_string(c.cTol));
    FilterRequest asked;
    asked.family = Family::LowPass;
    asked.prototype.response = Response::Chebyshev;
    asked.prototype.rippleDb = 1;
    asked.frequencyHz = kF;
    asked.mask = Mask{kF, kStop, kAttenuation, c.passRipple};
    const FilterDesign d = designFilter(asked).value();
    ASSERT_EQ(d.asked.prototype.order, 2);
    std::map<std::string, double> parts;
    for (const CircuitPart& p : d.circuit.whole.parts) parts[p.name] = p.siValue();
    ASSERT_EQ(parts.size(), 4u);

    constexpr int kTrials = 20000;
    const ToleranceResult ours = runTolerances(d.claim, d.circuit, d.figureHz, ToleranceRun{c.rTol, c.cTol, kTrials, 7});
    ASSERT_TRUE(ours.meetMask);
    const double share = static_cast<double>(*ours.meetMask) / kTrials;
    const double theirs = independentMaskYield(parts, c.passRipple, c.rTol, c.cTol, kTrials);
    // Two independent runs of 20,000: four standard errors of their difference.
    const double sigma = std::sqrt(theirs * (1 - theirs) * 2.0 / kTrials);
    EXPECT_NEAR(share, theirs, 4 * sigma + 1e-3) << "ours " << share << ", independent " << theirs;
    EXPECT_GT(theirs, 0.2);  // a mask the set meets sometimes, not always
    EXPECT_LT(theirs, 0.98);
    const ShareInterval interval = shareInterval(*ours.meetMask, kTrials);
    EXPECT_LE(interval.low, share);
    EXPECT_GE(interval.high, share);
    EXPECT_NEAR(interval.high - interval.low, 2 * 1.96 * std::sqrt(share * (1 - share) / kTrials), 2e-4);
  }
}

}  // namespace
}  // namespace quorvel
