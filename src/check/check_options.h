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
//   --pass-ripple AP  --stop HZ --attenuation DB (a mask)  --rejection DB  --noise-band LO,HI
// Each option with a value takes it as the next argument or after "=". An argument that starts
// with "-" and a digit or "." is a number (a negative C, say), not an option.

#include <optional>
#include <string>
#include <vector>

#include "options/option_values.h"
#include "refusal/refusal.h"
#include "report/report_request.h"

namespace quorvel {

struct CheckOptions : ReportOptions {
  bool help = false;
  bool version = false;
  bool wide = false;  // the summary's full line instead of its 80 columns
  std::optional<ESeries> capacitorSeries;  // --cap-series
  std::optional<ValueSetName> values;   // --values: the first set it names
  bool reportOnly = false;              // an option that only a report or netlist uses was given
  Field firstReportOption = Field::None;  // its field, for the message
  std::vector<std::string> positional;  // LABEL C F, or whatever stands there, in order
  std::optional<double> stopHz;         // --stop, with --attenuation: a mask's stop band
  std::optional<double> attenuationDb;

  // The series of the report's standard values: --series, else a series --values names, else E96.
  ESeries reportSeries() const;
};

// The options, or the refusal of the first that cannot be used (or of those that cannot go
// together).
Result<CheckOptions> parseCheckOptions(const std::vector<std::string>& args);

// quorvel-check's name for each field: its option, or C, f and LABEL.
std::string checkFieldName(Field field);

// What the options ask that `design` cannot take: a mask of a band design, a rejection of one
// that is no band-reject, a stop band on the pass band's side of f.
std::optional<Refusal> refuseForDesign(const CheckOptions& options, const DesignEntry& design, double frequencyHz);

// The request the options make for the design at `point`.
ReportRequest checkReportRequest(const CheckOptions& options, const DesignPoint& point);

// The --help text: the usage lines, what each mode does, the options' table, the rules for
// the values and the exit statuses.
std::string checkHelpText();

}  // namespace quorvel
