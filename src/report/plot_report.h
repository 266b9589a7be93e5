#pragma once
// A design's response as a ResponsePlot: two decades either side of F, widened to take in
// every stage's natural frequency (a third of it below, three times above) and, with finite
// op-amps, their GBW (up to 10,000 F); 100 frequencies a decade, denser across each resonance;
// the claimed frequency, gain and ripple marked.

#include <optional>
#include <string>
#include <vector>

#include "analysis/build_plan.h"
#include "analysis/circuit.h"
#include "analysis/design_circuit.h"
#include "analysis/monte_carlo.h"
#include "analysis/nodal_analysis.h"
#include "analysis/value_sets.h"
#include "report/report_request.h"
#include "report/response_plot.h"
#include "catalogue/design_entry.h"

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

// The same with what the other panels draw where `panels` asks for them: the group delay at
// each frequency and the step response (`passBandGain` scales its settling).
ResponseCurve panelCurve(const std::string& name, const Circuit& circuit, const std::vector<double>& hz,
                         double nominalHz, double passBandGain, const PlotPanels& panels);

ResponseMarks designMarks(const DesignEntry& entry, double nominalHz);
// The same for any claim; `frequencyName` what its frequency figure is called.
ResponseMarks claimMarks(const FilterClaim& claim, const std::string& frequencyName, double nominalHz);

// The title: label, description, C and f.
std::string plotTitle(const DesignEntry& entry, float capacitorC, float frequencyHz);

struct PlotChoices {
  std::vector<ValueSetName> sets{ValueSetName{ValueSetName::Kind::Table}};
  // The first set's tolerance run: its 5 % and 95 % magnitude at every frequency, over the
  // stable builds, the same builds as the report's run (the plan's, a yield's tolerances).
  bool envelope = false;
  bool namedEnvelope = true;  // the envelope's legend names the set
  // The first set with these op-amps, beside the ideal curves.
  std::optional<SinglePoleOpAmp> opAmp;
  PlotPanels panels;
  // Read beside the claims and drawn: a mask (low-pass, high-pass), a notch's depth.
  std::optional<FilterMask> mask;
  std::optional<double> rejectionDb;
};

// One curve per set of the plan ("table values", "exact values", "E96 values"), with ideal
// op-amps; then the first set with the finite ones ("table values (GBW 1 MHz)"). No title and
// no marks: those are the caller's.
ResponsePlot planResponsePlot(const BuildPlan& plan, const PlotChoices& choices);

// The plot the request asks for: its plot sets, the first set's envelope where asked for, and
// the first set with its op-amps where a GBW is given.
ResponsePlot plotReport(const ReportRequest& request);

// The envelope of `trials` builds of `values`, each part uniform within its tolerance: the
// 5 % and 95 % of |H| in dB at every frequency, over the stable builds. The builds are those
// of the tolerance run of the same values and run (TrialBuilds), sampled past a bound.
MagnitudeEnvelope toleranceEnvelope(const DesignEntry& entry, const DesignValues& values,
                                    double nominalHz, const ToleranceRun& run,
                                    const std::vector<double>& hz);
MagnitudeEnvelope toleranceEnvelope(const DesignCircuit& circuit, double nominalHz, const ToleranceRun& run,
                                    const std::vector<double>& hz);

}  // namespace quorvel
