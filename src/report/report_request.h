#pragma once
// What a report is asked for: a design at a C and f with its values (or a designed filter), and the choices that
// shape the report (the series of its standard values, the set to build, the tolerance run,
// the op-amps, the sets a plot draws, the set a netlist holds). The command line fills it in
// from its options; the report builders of this folder read it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit.h"
#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "analysis/monte_carlo.h"
#include "analysis/noise_analysis.h"
#include "analysis/series_reach.h"
#include "analysis/opamp_needs.h"
#include "analysis/value_sets.h"
#include "report/response_plot.h"
#include "synthesis/filter_design.h"

namespace quorvel {

// A design at a C and f, with the values the program computes there.
struct DesignPoint {
  const DesignEntry* design = nullptr;
  float capacitorC = 0;
  float frequencyHz = 0;
  DesignValues values;
};

// The design of this label exactly, or nothing.
const DesignEntry* designLabelled(std::string_view label);

// The design at C (microfarads) and f (hertz); a refusal whose reason is a sentence where the
// program itself would stop there or the values underflow.
Result<DesignPoint> designPointAt(const DesignEntry& design, float capacitorC, float frequencyHz);

struct ReportRequest {
  DesignPoint point;                      // a table design's, or:
  std::optional<FilterDesign> designed;   // a filter designed to a request
  bool everySeries = true;                // a report finds every series' best set
  ESeries series = ESeries::E96;          // of the standard values
  bool autoSeries = false;                // the coarsest series within maxError instead
  double maxError = kDefaultMaxError;     // a fraction
  std::optional<ESeries> capacitorSeries; // standard capacitors from this series
  std::optional<double> yield;            // a fraction: choose the tolerances that give it
  std::optional<FilterMask> mask;         // read beside the claims (low-pass, high-pass)
  std::optional<double> rejectionDb;      // band-reject: the depth at F every build must reach
  bool snapTable = false;                 // the standard set snaps the table's values
  std::optional<ValueSetName> buildSet;   // of the tolerances and sensitivities; default: the standard set
  ToleranceRun run;
  double swingVpp = kDefaultSwingVpp;
  std::optional<double> fmaxHz;           // the highest signal frequency for the slew rates
  OpAmpNoise opAmpNoise;                  // of the noise figures and the netlist's noise sources
  std::optional<NoiseBand> noiseBand;     // the noise integral's; default defaultNoiseBand
  std::optional<double> gbwHz;            // op-amps of this GBW beside the ideal ones
  double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain;
  std::vector<ValueSetName> plotSets{ValueSetName{ValueSetName::Kind::Table}};
  bool envelope = false;                  // a plot shades the first set's tolerance envelope
  PlotPanels panels;                      // the panels a plot draws
  // The set a netlist holds; nothing: the set to build.
  std::optional<ValueSetName> netlistSet{ValueSetName{ValueSetName::Kind::Table}};

  std::optional<SinglePoleOpAmp> opAmp() const;  // the op-amps of gbwHz, if given
};

}  // namespace quorvel
