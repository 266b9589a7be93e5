// A pass band that sags below its gain with no peak rising above it: a second-order stage of
// Q 2 behind a first-order pole at 0.4 of its frequency. With x = (w / w0)^2, |H|^-2 is the
// cubic D(x) = (x^2 - (2 - 1/Q^2) x + 1)(1 + x / p^2): its valley and peak are the roots of
// the quadratic D', and the pass band's outer end at the valley's level is the third root of
// D(x) = D(valley). The same response as a high-pass (s -> w0^2 / s) mirrors every frequency.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/filter_claim.h"
#include "analysis/response_figures.h"
#include "analysis/transfer_function.h"

namespace quorvel {
namespace {

constexpr double kQ = 2, kPole = 0.4, kNominalHz = 1000;

struct SagClosedForm {
  double valleyX;  // (w / w0)^2 of the valley
  double peakX;
  double rippleDb;  // the DC gain over the valley
  double edgeX;     // where the response falls back to the valley's level beyond the peak
};

SagClosedForm closedForm() {
  const double a = 2 - 1 / (kQ * kQ), k = 1 / (kPole * kPole);
  // D = k x^3 + (1 - a k) x^2 + (k - a) x + 1.
  auto d = [&](double x) { return ((k * x + (1 - a * k)) * x + (k - a)) * x + 1; };
  const double b = 2 * (1 - a * k), c = k - a;
  const double root = std::sqrt(b * b - 12 * k * c);
  SagClosedForm f;
  f.valleyX = (-b - root) / (6 * k);  // D's local maximum: |H|'s valley
  f.peakX = (-b + root) / (6 * k);
  f.rippleDb = 10 * std::log10(d(f.valleyX));
  f.edgeX = -(1 - a * k) / k - 2 * f.valleyX;  // the roots of D - D(valley) sum to -(1 - a k) / k
  return f;
}

TransferFunction sagging(bool low) {
  const long double w0 = 2 * std::numbers::pi_v<long double> * kNominalHz, p = kPole * w0;
  RationalFunction pair, pole;
  if (low) {
    pair = {{w0 * w0}, {w0 * w0, w0 / kQ, 1}};
    pole = {{p}, {p, 1}};
  } else {  // s -> w0^2 / s
    pair = {{0, 0, 1}, {w0 * w0, w0 / kQ, 1}};
    pole = {{0, 1}, {w0 * w0 / p, 1}};
  }
  return transferOfSections({pair, pole}, false, kNominalHz);
}

TEST(PassBandSag, CountsTheSagBelowTheGainAndPutsTheEdgeBeyondTheLastPeak) {
  const SagClosedForm exact = closedForm();
  ASSERT_GT(exact.rippleDb, 2);  // the fixture sags: about 2.1 dB, its peak 1.5 dB below the gain
  for (const bool low : {true, false}) {
    SCOPED_TRACE(low ? "low-pass" : "high-pass");
    FilterClaim claim;
    claim.family = low ? Family::LowPass : Family::HighPass;
    setRipple(&claim, 0.5);
    const TransferFunction h = sagging(low);
    auto hzOf = [low](double x) { return kNominalHz * (low ? std::sqrt(x) : 1 / std::sqrt(x)); };
    const DesignFigures roots = figuresOfTransfer(claim, h, kNominalHz);
    const DesignFigures scan = scannedFigures(claim, h, kNominalHz);
    for (const DesignFigures* fig : {&roots, &scan}) {
      ASSERT_TRUE(fig->rippleDb);
      EXPECT_NEAR(*fig->rippleDb, exact.rippleDb, 1e-6);
      // The realised ripple exceeds the claimed 0.5 dB: the edge is where the response leaves
      // the band of the realised one, past the peak.
      EXPECT_NEAR(fig->frequencyHz / hzOf(exact.edgeX), 1, 1e-6);
      EXPECT_GT(low ? fig->frequencyHz : hzOf(exact.peakX), low ? hzOf(exact.peakX) : fig->frequencyHz);
    }
    // The same response with the claim loosened to 3 dB: the edge is at the claimed ripple
    // below the gain, further out still.
    setRipple(&claim, 3);
    const DesignFigures loose = figuresOfTransfer(claim, h, kNominalHz);
    EXPECT_NEAR(*loose.rippleDb, exact.rippleDb, 1e-6);
    EXPECT_NEAR(h.magnitudeAt(loose.frequencyHz), std::pow(10.0, -3.0 / 20), 1e-9);
    EXPECT_GT(low ? loose.frequencyHz : roots.frequencyHz, low ? roots.frequencyHz : loose.frequencyHz);
  }
}

}  // namespace
}  // namespace quorvel
