#pragma once
// The step response of a transfer function N(s) / D(s) (s in radians per second) and its
// figures: the overshoot, the 10-90 % rise time and the 1 % settling time.
//
// The response is exact at its samples: N / D as a state-space model (controllable canonical
// form, s scaled by 2 pi x the nominal frequency), stepped by its matrix exponential over
// equal intervals, so that no integration error accrues. It runs until every pole pair has
// decayed by e^16, in at least 20,000 steps and 400 a period of the fastest pair.
//
// A response that ends at a level (low-pass, band-reject: the DC gain) is measured against
// it: the overshoot is the most it exceeds it, as a fraction; the rise time runs from 10 % to
// 90 % of it, where the response starts below 10 % (not for a band-reject, which starts at its
// high-frequency gain); the settling time is the last time it lies 1 % of it away. A response
// that ends at 0 (high-pass, band-pass) is measured against the pass band's gain: its peak
// |y| and the last time |y| exceeds 1 % of the gain.

#include <optional>
#include <vector>

#include "analysis/nodal_analysis.h"

namespace quorvel {

inline constexpr double kSettlingBand = 0.01;
inline constexpr double kRiseFrom = 0.1, kRiseTo = 0.9;

struct StepPoint {
  double seconds;
  double value;  // the output for a unit input step
};

struct StepFigures {
  double initialValue = 0;     // just after the step: the high-frequency gain
  double finalValue = 0;       // the DC gain
  bool endsAtZero = false;     // measured against the pass band's gain instead
  double reference = 0;        // the level measured against: |final|, or that gain
  std::optional<double> overshoot;    // fraction of the final value (ends at a level)
  std::optional<double> riseSeconds;  // 10 % to 90 % (starts near 0, ends at a level)
  double settlingSeconds = 0;         // last time outside the 1 % band
  double peak = 0;                    // max |y| / the level measured against
  std::vector<StepPoint> curve;       // about 1,000 points, for tables and plots
};

// `poles`: the pole pairs (to size the run); `passBandGain`: the gain a response that ends at
// 0 is measured against. Nothing for an unstable response.
std::optional<StepFigures> stepResponse(const Polynomial& numerator, const Polynomial& denominator,
                                        double nominalHz, const std::vector<PolePair>& poles,
                                        double passBandGain);

}  // namespace quorvel
