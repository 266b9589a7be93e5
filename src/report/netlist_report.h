#pragma once
// What a netlist of a design holds, computed once: the circuit of the set asked for (its nodes,
// parts and amplifiers), the value each part is written with, what the set is, and the op-amps.

#include <optional>
#include <string>
#include <vector>

#include "analysis/circuit.h"
#include "analysis/noise_analysis.h"
#include "report/design_heading.h"
#include "report/report_request.h"

namespace quorvel {

// Which value set a netlist holds, where it is not the program's own: its name ("exact",
// "E96"), what it is (perhaps nothing), and the significant digits its values are printed with.
struct NetlistValueSet {
  std::string name;
  std::string description;
  int digits;
};

// A frequency a low-pass or high-pass netlist measures beside its -3 dB point: where the
// response crosses the pass band's gain (or, `ofPeak`, its peak) times or over `factor`.
struct NetlistCrossing {
  std::string name;     // "f_6db", "f_edge"
  std::string what;     // "-6 dB frequency", "ripple edge"
  std::string comment;  // how it is found, in words
  double factor = 1;
  bool divide = false;  // the level is the gain over `factor`
  bool ofPeak = false;
};

struct NetlistReport {
  bool designed = false;  // a designed filter's (no label: its description names it)
  std::string title;  // the first comment: the program, the design, C and f or F
  DesignHeading heading;
  float capacitorC = 0;
  double frequencyHz = 0;  // F of the sweep and the measurements
  std::vector<NetlistCrossing> crossings;  // a designed filter's further figures
  std::string setName;                 // "table", "exact", "E96"
  std::optional<NetlistValueSet> set;  // nothing: the program's own values
  std::optional<ESeries> capacitorSeries;  // the standard capacitors' series; nothing: C as given
  bool capacitorGiven = false;  // a designed filter's C was given, the others are of the series
  Circuit circuit;
  // Per part of the circuit, in its order: the value in ohms or farads the netlist gives it (a
  // set's resistors as their decimal values: the float that holds 6.49 kohm is 6490.0002).
  std::vector<double> partValues;
  std::optional<SinglePoleOpAmp> opAmp;
  OpAmpNoise noise;  // the op-amps' input noise the netlist's noise sources stand for
  NoiseBand noiseBand;  // the band of its .noise analysis, the report's
  double highPassGainAt = 0;  // with finite op-amps, a high-pass's gain is read at this x F
};

NetlistReport netlistReport(const ReportRequest& request);

// The values a netlist gives the parts of `circuit`, in its order: with `digits`, each
// resistor but the open one as its decimal value to that many significant digits.
std::vector<double> netlistPartValues(const Circuit& circuit, std::optional<int> digits);

}  // namespace quorvel
