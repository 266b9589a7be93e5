// The step response and the group delay against their closed forms on 2nd-order Butterworth
// sections: a low-pass's y(t) = 1 - e^(-a t) (cos b t + a / b sin b t) and a high-pass's
// y(t) = e^(-a t) (cos b t - a / b sin b t), a = w0 / (2 Q), b = sqrt(w0^2 - a^2); the delay
// (w0 / Q)(w0^2 + w^2) / ((w0^2 - w^2)^2 + (w0 w / Q)^2), the same for both.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "analysis/design_circuit.h"
#include "analysis/exact_values.h"
#include "analysis/group_delay.h"
#include "analysis/response_figures.h"
#include "analysis/transfer_function.h"
#include "analysis/step_response.h"
#include "catalogue/design_catalogue.h"

namespace quorvel {
namespace {

constexpr double kPi = std::numbers::pi;

// The last time in (0, end) at which |y - level| crosses `band`, by a fine scan and bisection.
double lastCrossing(const std::function<double(double)>& y, double level, double band, double end) {
  const int n = 200000;
  double last = 0;
  for (int i = 1; i <= n; ++i) {
    const double t0 = end * (i - 1) / n, t1 = end * i / n;
    const bool out0 = std::fabs(y(t0) - level) > band, out1 = std::fabs(y(t1) - level) > band;
    if (out0 && !out1) {
      double lo = t0, hi = t1;
      for (int k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        (std::fabs(y(mid) - level) > band ? lo : hi) = mid;
      }
      last = hi;
    }
  }
  return last;
}

double firstReach(const std::function<double(double)>& y, double value, double end) {
  double lo = 0, hi = end;
  for (int i = 1; i <= 200000; ++i) {
    if (y(end * i / 200000) >= value) {
      hi = end * i / 200000;
      lo = end * (i - 1) / 200000;
      break;
    }
  }
  for (int k = 0; k < 60; ++k) {
    const double mid = (lo + hi) / 2;
    (y(mid) >= value ? hi : lo) = mid;
  }
  return hi;
}

struct Section {
  RationalFunction h;
  PolePair pole;
  double gain;
};

Section exactSection(const char* label) {
  const DesignEntry& e = *designWithLabel(label);
  const DesignValues exact = exactValues(e, *designValuesAt(e, .01f, 1000), 1000).values;
  const DesignCircuit c = buildDesignCircuit(e, exact);
  const TransferFunction t = transferFunctionOf(c, 1000);
  return {t.cascade, t.poles.at(0), analyseDesign(e, c, 1000).gain};
}

TEST(StepResponse, SecondOrderButterworthFollowsTheClosedForm) {
  for (const char* label : {"lpf2bw2", "hpf2bw6"}) {
    SCOPED_TRACE(label);
    const bool low = label[0] == 'l';
    const Section s = exactSection(label);
    const double w0 = 2 * kPi * s.pole.f0Hz, a = w0 / (2 * s.pole.q), b = std::sqrt(w0 * w0 - a * a);
    EXPECT_NEAR(s.pole.q, 1 / std::sqrt(2.0), 1e-4);
    auto y = [&](double t) {
      const double e = std::exp(-a * t);
      return s.gain * (low ? 1 - e * (std::cos(b * t) + a / b * std::sin(b * t)) : e * (std::cos(b * t) - a / b * std::sin(b * t)));
    };
    const std::optional<StepFigures> f = stepResponse(s.h.numerator, s.h.denominator, 1000, {s.pole}, s.gain);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->endsAtZero, !low);
    EXPECT_NEAR(f->finalValue, low ? s.gain : 0, 1e-9 * s.gain);
    EXPECT_NEAR(f->initialValue, low ? 0 : s.gain, 1e-9 * s.gain);
    const double end = 40 / a;
    EXPECT_NEAR(f->settlingSeconds / lastCrossing(y, low ? s.gain : 0, 0.01 * s.gain, end), 1, 1e-5);
    for (const StepPoint& p : f->curve) EXPECT_NEAR(p.value, y(p.seconds), 1e-9 * s.gain) << p.seconds;
    if (low) {
      // Overshoot e^(-pi a / b): e^-pi = 4.32 % for Butterworth.
      EXPECT_NEAR(*f->overshoot, std::exp(-kPi * a / b), 1e-7);
      EXPECT_NEAR(*f->overshoot, std::exp(-kPi), 1e-3);
      const double rise = firstReach([&](double t) { return y(t) / s.gain; }, 0.9, end) -
                          firstReach([&](double t) { return y(t) / s.gain; }, 0.1, end);
      EXPECT_NEAR(*f->riseSeconds / rise, 1, 1e-5);
    } else {
      EXPECT_FALSE(f->overshoot);
      EXPECT_FALSE(f->riseSeconds);
      EXPECT_NEAR(f->peak, 1, 1e-9);  // the jump at the step
    }
  }
}

TEST(StepResponse, NoneForAPairThatNeverDecays) {
  // w0^2 / (s^2 + w0^2): a pair on the imaginary axis (Q infinite, as a huge gain leaves a
  // Sallen-Key stage) rings for ever; no run could see it settle, and the run's length was
  // infinite. A coefficient that is not finite gives no run either. Neither one ends unless
  // the response is refused.
  const double w0 = 2 * kPi * 1000;
  const Polynomial numerator{w0 * w0}, ringing{w0 * w0, 0, 1}, infinite{w0 * w0, HUGE_VAL, 1};
  EXPECT_FALSE(stepResponse(numerator, ringing, 1000, {{1000, HUGE_VAL}}, 1));
  EXPECT_FALSE(stepResponse(numerator, infinite, 1000, {{1000, 0.7}}, 1));
  // The same with a Q of 0.7 has its response.
  EXPECT_TRUE(stepResponse(numerator, {w0 * w0, w0 / 0.7, 1}, 1000, {{1000, 0.7}}, 1));
}

TEST(GroupDelay, SecondOrderButterworthFollowsTheClosedForm) {
  for (const char* label : {"lpf2bw2", "hpf2bw6"}) {
    SCOPED_TRACE(label);
    const Section s = exactSection(label);
    const double w0 = 2 * kPi * s.pole.f0Hz, q = s.pole.q;
    auto delay = [&](double hz) {
      const double w = 2 * kPi * hz;
      return (w0 / q) * (w0 * w0 + w * w) / (std::pow(w0 * w0 - w * w, 2) + std::pow(w0 * w / q, 2));
    };
    for (double hz : {0.0, 100.0, 700.0, 1000.0, 1414.0, 5000.0}) {
      if (hz == 0 && label[0] == 'h') continue;  // the high-pass's zeros sit at DC
      EXPECT_NEAR(groupDelayAt(s.h.numerator, s.h.denominator, hz) / delay(hz), 1, 1e-9) << hz;
    }
    const GroupDelayFigures g = groupDelayFigures(designWithLabel(label)->family, s.h.numerator, s.h.denominator, 1000, {s.pole});
    EXPECT_EQ(g.where, label[0] == 'l' ? "DC" : "cutoff");
    EXPECT_NEAR(g.seconds / delay(g.atHz), 1, 1e-9);
    // The peak: the closed form's maximum by a fine scan.
    double best = 0, at = 0;
    for (int i = 0; i <= 400000; ++i) {
      const double hz = 10 * std::pow(1e4, i / 400000.0);
      if (delay(hz) > best) {
        best = delay(hz);
        at = hz;
      }
    }
    EXPECT_NEAR(g.peak.value / best, 1, 1e-9);
    EXPECT_NEAR(g.peak.hz / at, 1, 1e-3);
  }
}

}  // namespace
}  // namespace quorvel
