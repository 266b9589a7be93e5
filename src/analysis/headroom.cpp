#include "analysis/headroom.h"

#include <cmath>

#include "analysis/nodal_analysis.h"
#include "analysis/transfer_function.h"

namespace quorvel {

Headroom headroomOf(const DesignEntry& entry, const DesignValues& values, double nominalHz, double swingVpp) {
  return headroomOf(buildDesignCircuit(entry, values), nominalHz, swingVpp);
}

Headroom headroomOf(const DesignCircuit& circuit, double nominalHz, double swingVpp) {
  const std::vector<PolePair> poles = transferFunctionOf(circuit, nominalHz).poles;
  auto peakAt = [&](int node) {
    Circuit c = circuit.whole;
    c.output = node;
    const RationalFunction h = nodalRationalFunction(c, nominalHz);
    return peakOverFrequency([&h](double hz) { return h.magnitudeAt(hz); },
                             nominalHz / 100, nominalHz * 100, poles);
  };
  Headroom h;
  h.swingVpp = swingVpp;
  h.filterPeak = peakAt(circuit.whole.output);
  double largest = 0;
  for (const OpAmp& a : circuit.whole.amplifiers) {
    AmplifierHeadroom amp{a.name, circuit.whole.nodeNames[static_cast<std::size_t>(a.output)], peakAt(a.output), false};
    amp.aboveFilter = amp.peak.value > h.filterPeak.value * kAboveFilterRatio;
    if (amp.peak.value > largest) {
      largest = amp.peak.value;
      h.firstToClip = h.amplifiers.size();
    }
    h.amplifiers.push_back(amp);
  }
  h.fullScaleInputVpp = largest > 0 ? swingVpp / largest : HUGE_VAL;
  return h;
}

}  // namespace quorvel
