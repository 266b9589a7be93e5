#pragma once
// Each part's sensitivity: the per cent change of the claimed frequency, gain and ripple or Q
// for a 1 % change of that part alone (central differences of +-1 %).

#include <optional>
#include <string>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/filter_claim.h"
#include "design/design_entry.h"

namespace quorvel {

struct PartSensitivity {
  std::string name;  // "R1"
  DesignRole role;
  double gain = 0;
  double frequency = 0;
  std::optional<double> middle;  // ripple or Q, where the design claims one
  // Each NaN where the figure is zero or not found either side of the part's value.
  bool most = false;             // the part with the largest sensitivity of any figure
};

std::vector<PartSensitivity> partSensitivities(const DesignEntry& entry, const DesignValues& values,
                                               double nominalHz);
std::vector<PartSensitivity> partSensitivities(const FilterClaim& claim, const DesignCircuit& circuit,
                                               double nominalHz);

}  // namespace quorvel
