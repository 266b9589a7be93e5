#pragma once
// quorvel-check's options, read by CLI11 from one table (check_options.cpp) that also writes
// --help. They stand anywhere among LABEL C F, each at most once; "--" ends them:
//   --spice  --svg  --csv  --json  --wide  --help | -h  --version
//   --series E12|E24|E48|E96|E192      --values table|exact|E12|...|E192 (for --svg and
//   --csv a list: table,exact,E96)
//   --tolerance R,C (per cent)  --trials N  --seed S
//   --gbw HZ  --swing VPP (positive, perhaps with an SI prefix and unit: 2.5M, 12.5kHz, 10V)
//   --a0 DB (above 0)  --fmax HZ  --en NV  --in PA
//   --series ... | auto   --max-error P   --cap-series E6|...|E192   --yield P (per cent)
//   --plot bode,delay,step | all
// Each option with a value takes it as the next argument or after "=". An argument that starts
// with "-" and a digit or "." is a number (a negative C, say), not an option.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/report_request.h"

namespace quorvel {

struct CheckOptions {
  bool help = false;
  bool version = false;
  bool wide = false;  // the summary's full line instead of its 80 columns
  bool spice = false;
  bool json = false;
  bool svg = false;  // the Bode plot instead of the report
  bool csv = false;  // the response table instead of the report
  std::optional<double> gbwHz;  // --gbw: single-pole op-amps of this GBW
  double swingVpp = 10;         // --swing: the full-scale output swing for the slew rates
  std::optional<double> fmaxHz; // --fmax: the highest signal frequency for the slew rates
  OpAmpNoise opAmpNoise;        // --en (nV / sqrt Hz), --in (pA / sqrt Hz)
  std::optional<NoiseBand> noiseBand;  // --noise-band LO,HI
  std::optional<PlotPanels> panels;  // --plot bode,delay,step or all
  double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain;  // --a0, given in dB
  std::vector<ValueSetName> plotSets;  // every set --values names (one unless plotting)
  bool toleranceGiven = false;  // --tolerance, --trials or --seed: the plot shades the envelope
  std::optional<ESeries> series;        // --series
  bool autoSeries = false;              // --series auto
  double maxError = kDefaultMaxError;   // --max-error, given in per cent
  std::optional<double> yield;          // --yield, given in per cent
  std::optional<ESeries> capacitorSeries;  // --cap-series
  std::optional<ValueSetName> values;   // --values
  ToleranceRun tolerances;              // --tolerance, --trials, --seed
  std::optional<double> passRippleDb;   // --pass-ripple: a mask's pass band
  std::optional<double> stopHz;         // --stop, with --attenuation: its stop band
  std::optional<double> attenuationDb;
  std::optional<double> rejectionDb;    // --rejection: a notch's depth at F
  bool reportOnly = false;              // an option that only a report or netlist uses was given
  std::string firstReportOption;        // its name, for the message
  std::vector<std::string> positional;  // LABEL C F, or whatever stands there, in order

  // The series of the report's standard values: --series, else a series --values names, else E96.
  ESeries reportSeries() const;
};

// The options, or nothing with *error set to a message that names the argument.
std::optional<CheckOptions> parseCheckOptions(const std::vector<std::string>& args, std::string* error);

// The --help text: the usage lines, what each mode does, the options' table, the rules for
// the values and the exit statuses.
std::string checkHelpText();

}  // namespace quorvel
