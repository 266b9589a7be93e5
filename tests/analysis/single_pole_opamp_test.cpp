// The nodal analysis with single-pole op-amps against a Sallen-Key stage's transfer function
// written out by hand, and its approach to the ideal op-amp as the GBW grows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/circuit.h"
#include "analysis/nodal_analysis.h"

namespace quorvel {
namespace {

constexpr double kPi = std::numbers::pi;

struct StageParts {
  float r1, r2, c1, c2, rf, rg;  // kilohms, microfarads
};

// A low-pass Sallen-Key stage: R1 in to a, R2 a to p, C1 a to out, C2 p to ground, the
// amplifier's gain set by Rf (out to m) and Rg (m to ground).
Circuit sallenKeyStage(const StageParts& k) {
  Circuit c;
  c.input = c.addNode("in");
  const int a = c.addNode("a"), p = c.addNode("p"), m = c.addNode("m"), o = c.addNode("out");
  c.addResistor("r1", c.input, a, k.r1);
  c.addResistor("r2", a, p, k.r2);
  c.addCapacitor("c1", a, o, k.c1);
  c.addCapacitor("c2", p, Circuit::kGround, k.c2);
  c.addResistor("rf", o, m, k.rf);
  c.addResistor("rg", m, Circuit::kGround, k.rg);
  c.addOpAmp(p, m, o);
  c.output = o;
  return c;
}

// The stage's response worked out by hand. With V(out) = G V(p), G = A / (1 + A beta), beta
// = Rg / (Rf + Rg), node a gives V(a) = V(p) (1 + s R2 C2) and
//   H = G / (R1 [(1 + s R2 C2)(1/R1 + s C1 + 1/R2) - 1/R2 - s C1 G]).
std::complex<double> closedForm(const StageParts& k, double a0, double gbwHz, double hz) {
  const double r1 = k.r1 * 1e3, r2 = k.r2 * 1e3, c1 = k.c1 * 1e-6, c2 = k.c2 * 1e-6;
  const double beta = static_cast<double>(k.rg) / (static_cast<double>(k.rf) + static_cast<double>(k.rg));
  const std::complex<double> s(0, 2 * kPi * hz);
  const std::complex<double> a = 1.0 / (1 / a0 + s / (2 * kPi * gbwHz));
  const std::complex<double> g = a / (1.0 + a * beta);
  return g / (r1 * ((1.0 + s * r2 * c2) * (1 / r1 + s * c1 + 1 / r2) - 1 / r2 - s * c1 * g));
}

const StageParts kStage{3.3f, 6.8f, 0.022f, 0.01f, 5.6f, 10};  // gain 1.56, f0 near 1.6 kHz

TEST(SinglePoleOpAmp, SallenKeyStageFollowsItsClosedForm) {
  struct Case {
    double a0, gbwHz;
  };
  const Case cases[] = {{1e5, 1e6}, {1e5, 2e4}, {1e3, 1e5}, {std::numeric_limits<double>::infinity(), 5e4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "A0 " << c.a0 << ", GBW " << c.gbwHz);
    Circuit stage = sallenKeyStage(kStage);
    stage.setOpAmpModel(SinglePoleOpAmp{c.gbwHz, c.a0});
    const NodalModel model(stage);
    for (double hz : {0.0, 10.0, 300.0, 1500.0, 2000.0, 9000.0, 1e5, 3e6}) {
      if (hz == 0 && std::isinf(c.a0)) continue;  // the hand formula reads inf / inf there
      const std::complex<double> want = closedForm(kStage, c.a0, c.gbwHz, hz);
      const Complex got = model.responseAt(hz);
      EXPECT_NEAR(std::abs(std::complex<double>(static_cast<double>(got.real()), static_cast<double>(got.imag())) - want) /
                      std::abs(want), 0, 1e-12)
          << hz << " Hz";
    }
    // The amplifier adds one natural frequency.
    EXPECT_EQ(model.denominator(1600).size(), 4u);
  }
}

TEST(SinglePoleOpAmp, OpenLoopGainAloneAddsNoNaturalFrequency) {
  Circuit stage = sallenKeyStage(kStage);
  stage.setOpAmpModel(SinglePoleOpAmp{std::numeric_limits<double>::infinity(), 1e3});
  const NodalModel model(stage);
  EXPECT_EQ(model.denominator(1600).size(), 3u);
  const double beta = 10 / (10 + static_cast<double>(5.6f));
  EXPECT_NEAR(static_cast<double>(std::abs(model.dcResponse())), 1e3 / (1 + 1e3 * beta), 1e-12);
}

TEST(SinglePoleOpAmp, IdealStageIsTheLimitAsGbwGrows) {
  const NodalModel idealModel(sallenKeyStage(kStage));
  const PolePair ideal = polePairOf(idealModel.denominator(1600));
  double lastShift = HUGE_VAL;
  for (double gbw : {1e5, 1e6, 1e7, 1e8, 1e9}) {
    SCOPED_TRACE(gbw);
    Circuit stage = sallenKeyStage(kStage);
    stage.setOpAmpModel(SinglePoleOpAmp{gbw, std::numeric_limits<double>::infinity()});
    const NodalModel model(stage);
    const PolePair pair = dominantPolePair(model.denominator(1600), 1600);
    EXPECT_TRUE(pair.stable());
    const double shift = std::fabs(pair.f0Hz / ideal.f0Hz - 1) + std::fabs(pair.q / ideal.q - 1);
    // The shift falls as 1 / GBW: tenfold per decade, within a little.
    if (std::isfinite(lastShift)) {
      EXPECT_NEAR(lastShift / shift, 10, 1.5);
    }
    lastShift = shift;
    const double hz = 2000;
    EXPECT_NEAR(static_cast<double>(std::abs(model.responseAt(hz) / idealModel.responseAt(hz) - Complex(1))), 0,
                50 * hz / gbw);
  }
  EXPECT_LT(lastShift, 1e-5);
}

TEST(SinglePoleOpAmp, DominantPairIsTheComplexPairAndAnyRightHalfPlaneRootMarksIt) {
  // (s^2 + w0/Q s + w0^2)(s - p) with w0 = 2 pi 1 kHz, Q = 4, and p = -/+ 2 pi 50 kHz.
  const long double w0 = 2 * std::numbers::pi_v<long double> * 1000, q = 4;
  for (long double sign : {-1.0L, 1.0L}) {
    const long double p = sign * 2 * std::numbers::pi_v<long double> * 50e3;
    const Polynomial cubic{-p * w0 * w0, w0 * w0 - p * w0 / q, w0 / q - p, 1};
    const PolePair pair = dominantPolePair(cubic, 1000);
    EXPECT_NEAR(pair.f0Hz, 1000, 1e-9);
    EXPECT_NEAR(std::fabs(pair.q), 4, 1e-9);
    EXPECT_EQ(pair.stable(), sign < 0);
  }
  // Two real roots and a far one: the two of least modulus.
  const Polynomial real{6, 11, 6, 1};  // (s + 1)(s + 2)(s + 3)
  const PolePair pair = dominantPolePair(real, 1 / (2 * kPi));
  EXPECT_NEAR(pair.f0Hz * 2 * kPi, std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(pair.q, std::sqrt(2.0) / 3, 1e-12);
  EXPECT_FALSE(pair.real);
  // A first-order section with its amplifier's pole, (s + 1)(s + 1000): the real pole of
  // least modulus alone, not paired with the amplifier's.
  const PolePair first = dominantPolePair(Polynomial{1000, 1001, 1}, 1 / (2 * kPi), 1);
  EXPECT_TRUE(first.real);
  EXPECT_NEAR(first.f0Hz * 2 * kPi, 1, 1e-12);
  EXPECT_TRUE(first.stable());
  EXPECT_FALSE(dominantPolePair(Polynomial{-1000, 999, 1}, 1 / (2 * kPi), 1).stable());  // (s - 1)(s + 1000)
}

}  // namespace
}  // namespace quorvel
