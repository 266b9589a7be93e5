#pragma once
// Headroom: the peak gain over frequency from the filter's input to each amplifier's output
// (F/100 to 100 F, ideal op-amps), beside the filter's own peak gain. An inner amplifier whose
// peak lies above the filter's clips first; the input level at which the first amplifier
// reaches a full-scale swing is that swing over the largest of the peaks.

#include <string>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/response_peak.h"
#include "catalogue/design_entry.h"

namespace quorvel {

// An inner peak within 0.005 dB of the filter's (the rounding of a set's values; printed,
// +0.00 dB) is not above it.
inline constexpr double kAboveFilterRatio = 1.000575;

struct AmplifierHeadroom {
  std::string name;        // "E1"
  std::string outputNode;  // "o1"
  FrequencyPeak peak;      // |V(output) / V(input)| at its largest, and where
  bool aboveFilter = false;  // its peak exceeds the filter's own by more than 0.005 dB
};

struct Headroom {
  FrequencyPeak filterPeak;  // the filter's output
  std::vector<AmplifierHeadroom> amplifiers;
  double swingVpp = 0;
  double fullScaleInputVpp = 0;  // swingVpp / the largest peak
  std::size_t firstToClip = 0;   // the amplifier of the largest peak
};

Headroom headroomOf(const DesignEntry& entry, const DesignValues& values, double nominalHz, double swingVpp);
Headroom headroomOf(const DesignCircuit& circuit, double nominalHz, double swingVpp);

}  // namespace quorvel
