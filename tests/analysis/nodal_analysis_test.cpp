// The nodal analysis on small circuits whose responses are known in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/circuit.h"
#include "analysis/nodal_analysis.h"
#include "analysis/response_figures.h"

namespace quorvel {
namespace {

constexpr double kPi = std::numbers::pi;

// Unity-gain-free Sallen-Key low-pass with equal parts: R (kilohms), C (microfarads) and an
// amplifier gain of 1 + rf / rg; f0 = 1 / (2 pi R C), Q = 1 / (3 - gain).
Circuit equalPartSallenKey(float r, float c, float rf, float rg) {
  Circuit k;
  k.input = k.addNode("in");
  const int a = k.addNode("a"), p = k.addNode("p"), m = k.addNode("m"), o = k.addNode("out");
  k.addResistor("series1", k.input, a, r);
  k.addResistor("series2", a, p, r);
  k.addCapacitor("feedback", a, o, c);
  k.addCapacitor("shunt", p, Circuit::kGround, c);
  k.addResistor("gainFeedback", o, m, rf);
  k.addResistor("gainGround", m, Circuit::kGround, rg);
  k.addOpAmp(p, m, o);
  k.output = o;
  return k;
}

TEST(NodalAnalysis, RcLowPassHasItsPoleAtOneOverTwoPiRc) {
  Circuit rc;
  rc.input = rc.addNode("in");
  rc.output = rc.addNode("out");
  rc.addResistor("r", rc.input, rc.output, 10);           // 10 kilohms
  rc.addCapacitor("c", rc.output, Circuit::kGround, 0.1f);  // 0.1 uF
  const double rcSeconds = 10e3 * static_cast<double>(0.1f) * 1e-6;
  const double corner = 1 / (2 * kPi * rcSeconds);
  const NodalModel model(rc);
  EXPECT_NEAR(static_cast<double>(std::abs(model.dcResponse())), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(std::abs(model.responseAt(corner))), std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(static_cast<double>(std::arg(model.responseAt(corner))), -kPi / 4, 1e-12);
  const Polynomial d = model.denominator(corner);
  ASSERT_EQ(d.size(), 2u);  // one capacitor: first order
  EXPECT_NEAR(static_cast<double>(-d[0] / d[1]), -1 / rcSeconds, 1e-9 / rcSeconds);
}

TEST(NodalAnalysis, InvertingAmplifierGainIsMinusRfOverRin) {
  Circuit amp;
  amp.input = amp.addNode("in");
  const int m = amp.addNode("m");
  amp.output = amp.addNode("out");
  amp.addResistor("rin", amp.input, m, 2);
  amp.addResistor("rf", m, amp.output, 7);
  amp.addOpAmp(Circuit::kGround, m, amp.output);
  const Complex h = NodalModel(amp).responseAt(1234);
  EXPECT_NEAR(static_cast<double>(h.real()), -3.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(h.imag()), 0, 1e-15);
}

TEST(NodalAnalysis, SallenKeyStageNaturalFrequencyAndQFollowTheFormula) {
  // Gain 1 + 1.4 / 1 = 2.4, so Q = 1 / 0.6; f0 = 1 / (2 pi 2k x 1 uF).
  const Circuit k = equalPartSallenKey(2, 1, 1.4f, 1);
  const double f0 = 1 / (2 * kPi * 2e3 * 1e-6);
  const double gain = 1 + static_cast<double>(1.4f);
  const NodalModel model(k);
  const PolePair pole = polePairOf(model.denominator(f0));
  EXPECT_NEAR(pole.f0Hz / f0, 1, 1e-12);
  EXPECT_NEAR(pole.q, 1 / (3 - gain), 1e-9);
  EXPECT_TRUE(pole.stable());
  EXPECT_NEAR(static_cast<double>(std::abs(model.dcResponse())), gain, 1e-12);
  // At f0 the response is gain x Q, a quarter turn behind.
  const Complex atF0 = model.responseAt(f0);
  EXPECT_NEAR(static_cast<double>(std::abs(atF0)), gain / (3 - gain), 1e-9);
  EXPECT_NEAR(static_cast<double>(std::arg(atF0)), -kPi / 2, 1e-9);
}

TEST(NodalAnalysis, TooMuchGainPutsThePolesInTheRightHalfPlane) {
  // Gain 3.5 > 3: Q = 1 / (3 - 3.5) = -2.
  const PolePair pole = polePairOf(NodalModel(equalPartSallenKey(1, 1, 2.5f, 1)).denominator(159));
  EXPECT_NEAR(pole.q, -2, 1e-9);
  EXPECT_FALSE(pole.stable());
}

TEST(NodalAnalysis, MultipleFeedbackBandPassPeaksAsTheClosedFormSays) {
  // f0 = sqrt((R1 + R2) / (R1 R2 R3)) / (2 pi C), peak gain R3 / (2 R1),
  // Q = sqrt(R3 (R1 + R2) / (R1 R2)) / 2 for equal capacitors.
  const double r1 = 1.56e3, r2 = 0.53e3, r3 = 6.3e3, c = 1e-6;
  Circuit mfb;
  mfb.input = mfb.addNode("in");
  const int x = mfb.addNode("x"), m = mfb.addNode("m");
  mfb.output = mfb.addNode("out");
  mfb.addResistor("input", mfb.input, x, 1.56f);
  mfb.addResistor("shunt", x, Circuit::kGround, 0.53f);
  mfb.addCapacitor("series", x, m, 1);
  mfb.addCapacitor("feedback", x, mfb.output, 1);
  mfb.addResistor("feedbackR", m, mfb.output, 6.3f);
  mfb.addOpAmp(Circuit::kGround, m, mfb.output);
  const double f0 = std::sqrt((r1 + r2) / (r1 * r2 * r3)) / (2 * kPi * c);
  const double q = std::sqrt(r3 * (r1 + r2) / (r1 * r2)) / 2;
  const NodalModel model(mfb);
  const PolePair pole = polePairOf(model.denominator(100));
  EXPECT_NEAR(pole.f0Hz / f0, 1, 1e-6);  // the float-held parts differ from r1..r3 by < 1e-7
  EXPECT_NEAR(pole.q / q, 1, 1e-6);
  EXPECT_NEAR(static_cast<double>(std::abs(model.responseAt(pole.f0Hz))) / (r3 / (2 * r1)), 1, 1e-6);
  EXPECT_NEAR(static_cast<double>(std::abs(model.dcResponse())), 0, 1e-15);
}

TEST(NodalAnalysis, FloatingNodeGivesNoResponse) {
  Circuit open;
  open.input = open.addNode("in");
  open.output = open.addNode("out");  // connected to nothing
  open.addCapacitor("c", open.input, Circuit::kGround, 1);
  EXPECT_TRUE(std::isnan(static_cast<double>(NodalModel(open).responseAt(100).real())));
}

TEST(MagnitudeScan, FindsAResonanceFarNarrowerThanTheGrid) {
  // Gain 3 - 1e-6 gives Q = 1E6: the peak is f0 / 1E6 wide, thousands of times narrower than
  // the logarithmic grid's step.
  const Circuit k = equalPartSallenKey(1, 1, 2 - 1e-6f, 1);
  const NodalModel model(k);
  const PolePair pole = polePairOf(model.denominator(159));
  ASSERT_GT(pole.q, 1e5);
  const MagnitudeScan scan(model, 100, {pole});
  const std::vector<double> peaks = scan.localMaxima();
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_NEAR(peaks[0] / pole.f0Hz, 1, 1e-12);
  const double gain = static_cast<double>(std::abs(model.dcResponse()));
  EXPECT_NEAR(scan.magnitude(peaks[0]) / (gain * pole.q), 1, 1e-6);
  // Two crossings of half the peak, one on each skirt, about f0 / Q apart.
  const std::vector<double> half = scan.crossings(scan.magnitude(peaks[0]) / 2);
  ASSERT_EQ(half.size(), 2u);
  EXPECT_NEAR((half[1] - half[0]) * pole.q / pole.f0Hz, std::sqrt(3.0), 1e-3);
}

}  // namespace
}  // namespace quorvel
