#pragma once
// Each part's sensitivity: the per cent change of the claimed frequency, gain and ripple or Q
// for a 1 % change of that part alone, by central differences of +-0.1 %. Where a figure is
// not smooth at the part's value (a ripple whose lowest valley changes, an edge at the claimed
// ripple), its two one-sided slopes disagree and the central difference says little: that
// figure's sensitivity is then the secant of +-1 %, and marked so.

#include <optional>
#include <string>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/filter_claim.h"
#include "catalogue/design_entry.h"

namespace quorvel {

struct PartSensitivity {
  std::string name;  // "R1"
  DesignRole role;
  double gain = 0;
  double frequency = 0;
  std::optional<double> middle;  // ripple or Q, where the design claims one
  // Each NaN where the figure is zero or not found either side of the part's value.
  // The figures whose sensitivity is the +-1 % secant (not smooth at the part's value).
  bool gainSecant = false;
  bool frequencySecant = false;
  bool middleSecant = false;
  bool most = false;             // the part with the largest sensitivity of any figure
};

std::vector<PartSensitivity> partSensitivities(const DesignEntry& entry, const DesignValues& values,
                                               double nominalHz);
std::vector<PartSensitivity> partSensitivities(const FilterClaim& claim, const DesignCircuit& circuit,
                                               double nominalHz);

}  // namespace quorvel
