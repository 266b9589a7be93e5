#pragma once
// A design's response as a ResponsePlot: two decades either side of F, widened to take in
// every stage's natural frequency (a third of it below, three times above) and, with finite
// op-amps, their GBW (up to 10,000 F); 100 frequencies a decade, denser across each resonance;
// the claimed frequency, gain and ripple marked.

#include <optional>
#include <string>
#include <vector>

#include "analysis/circuit.h"
#include "analysis/design_circuit.h"
#include "analysis/nodal_analysis.h"
#include "check/response_plot.h"
#include "design/design_entry.h"

namespace quorvel {

inline constexpr int kPlotPointsPerDecade = 100;

struct NamedCircuit {
  std::string name;
  Circuit circuit;
};

// The frequencies a design's plot is drawn at.
std::vector<double> plotFrequencies(double nominalHz, const std::vector<PolePair>& poles,
                                    std::optional<double> gbwHz);

// Magnitude and unwrapped phase of one circuit at each frequency.
ResponseCurve responseCurve(const std::string& name, const Circuit& circuit,
                            const std::vector<double>& hz);

ResponseMarks designMarks(const DesignEntry& entry, double nominalHz);

// The title: label, description, C and f.
std::string plotTitle(const DesignEntry& entry, float capacitorC, float frequencyHz);

// The design with its table values: ideal op-amps, and with `opAmp` the finite ones beside.
ResponsePlot designResponsePlot(const DesignEntry& entry, float capacitorC, float frequencyHz,
                                const DesignValues& values,
                                const std::optional<SinglePoleOpAmp>& opAmp);

}  // namespace quorvel
