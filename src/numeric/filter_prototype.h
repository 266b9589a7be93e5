#pragma once
// The ideal all-pole low-pass prototypes: Butterworth with its -3 dB point at 1, Chebyshev with
// its ripple-band edge at 1. Each pole pair as a second-order stage of natural frequency f0
// (relative to that point) and Q, lowest Q first.

#include <optional>
#include <vector>

namespace quorvel {

struct PrototypeStage {
  double f0;  // relative to the -3 dB point (Butterworth) or the ripple-band edge (Chebyshev)
  double q;
};

// The pole pairs of an order; `rippleDb` none for Butterworth. An odd order has a real pole
// besides: prototypeRealPole.
std::vector<PrototypeStage> prototypeStages(int order, std::optional<double> rippleDb);

// The real pole of an odd order, its frequency relative to the same point (Butterworth: 1).
double prototypeRealPole(int order, std::optional<double> rippleDb);

}  // namespace quorvel
