#pragma once
// The time and delay figures of one set of values: its step response and group delay (see
// step_response.h, group_delay.h), from the design's transfer function with ideal op-amps.

#include <optional>

#include "analysis/design_circuit.h"
#include "analysis/filter_claim.h"
#include "analysis/group_delay.h"
#include "analysis/step_response.h"
#include "catalogue/design_entry.h"

namespace quorvel {

struct ResponseShape {
  std::optional<StepFigures> step;  // nothing when the set is unstable
  GroupDelayFigures delay;
};

ResponseShape responseShape(const DesignEntry& entry, const DesignValues& values, double nominalHz);
ResponseShape responseShape(const FilterClaim& claim, const DesignCircuit& circuit, double nominalHz);

// For plots and tables, of any circuit (finite op-amps too): the group delay at each frequency,
// and the step response (its curve sized by the circuit's own natural frequencies, each root
// taken as a pole pair); `passBandGain` as stepResponse takes it.
std::vector<double> groupDelayCurve(const Circuit& circuit, double nominalHz, const std::vector<double>& hz);
std::optional<StepFigures> circuitStepResponse(const Circuit& circuit, double nominalHz, double passBandGain);

}  // namespace quorvel
