#pragma once
// What a filter claims: its family, its pass-band gain, its ripple or band Q, and how its
// frequency figure is defined. A table design claims what its label says (claimOf); a designed
// filter claims what it was designed for. The figures are read, and their errors measured,
// against a claim.

#include <numbers>
#include <optional>

#include "design/design_entry.h"

namespace quorvel {

struct FilterClaim {
  Family family = Family::LowPass;
  double gain = 1;                 // |H| in the pass band (band-pass: at the centre)
  std::optional<double> rippleDb;  // low-pass, high-pass: the frequency figure is the ripple-band edge
  // With a ripple: the pass band's top over the ripple-band edge's level, 10^(ripple / 20)
  // (a table's ripple is a float, and its quotient by 20 is taken in float).
  double rippleRatio = 1;
  std::optional<double> q;         // band-pass, band-reject: the band Q
  // Low-pass, high-pass without a ripple: the frequency figure is where |H| falls to this
  // fraction of the gain (1 / sqrt 2: the -3 dB point; 1 / 2: the -6 dB point).
  double edgeLevel = 1 / std::numbers::sqrt2;
  // An odd-order rippled response: its pass band's peaks come back to the gain, not above it.
  bool peaksAtGain = false;
};

FilterClaim claimOf(const DesignEntry& entry);

// A claim's ripple and the ratio that goes with it.
void setRipple(FilterClaim* claim, double rippleDb);

}  // namespace quorvel
