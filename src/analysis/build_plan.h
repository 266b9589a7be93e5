#pragma once
// Everything one invocation builds, chosen once: the value sets of a design (a table design's
// own set, the exact set, with standard capacitors when they were asked for, and the standard
// set in its series), each with its circuit and its realised figures by nodal analysis of
// exactly those values; the set to build; and of that set, where asked, the tolerances (those
// a yield buys), the tolerance run, each part's sensitivity, what the op-amps need, and its
// step response, group delay, headroom and noise. The report, the netlist and the plots all
// take their sets from one plan, so that they describe one circuit.
//
// A plan is made of a table design at a C and f (its label's claim, its values) or of any
// claim and circuit (a designed filter: its exact circuit, and perhaps the standard one found
// together with its capacitors).

#include <optional>
#include <string>
#include <vector>

#include "analysis/capacitor_choice.h"
#include "analysis/design_check.h"
#include "analysis/figure_speed.h"
#include "analysis/filter_claim.h"
#include "analysis/headroom.h"
#include "analysis/monte_carlo.h"
#include "analysis/noise_analysis.h"
#include "analysis/opamp_needs.h"
#include "analysis/response_shape.h"
#include "analysis/sensitivity.h"
#include "analysis/series_reach.h"
#include "analysis/value_sets.h"
#include "analysis/yield_search.h"

namespace quorvel {

struct CheckedSet {
  ValueSet set;           // its name; a table design's values; whether the label is reachable
  DesignCircuit circuit;  // wired from those values
  DesignCheck check;
  int digits = 3;         // the significant digits of its resistors
};

// Each series' best set (E12 first) and the coarsest whose worst error is within maxError.
struct SeriesSets {
  double maxError = kDefaultMaxError;
  std::vector<CheckedSet> sets;
  std::vector<double> worstErrors;  // of each set above, against the claims the search read
  std::optional<ESeries> coarsest;
  int steps = 1;  // a table design's: each resistor the best member within this many steps
  std::optional<ESeries> foundIn;  // the coarser series whose set the standard one is
};

struct BuildChoices {
  ESeries series = ESeries::E96;
  bool autoSeries = false;                // the coarsest series within maxError instead
  bool everySeries = true;                // find every series' best set (always with autoSeries)
  double maxError = kDefaultMaxError;
  std::optional<ESeries> capacitorSeries;  // standard capacitors from this series
  bool snapTable = false;                 // --values table: snap the table's values
  std::optional<ValueSetName> buildSet;   // default: the standard set
  std::vector<ValueSetName> moreSets;     // further sets a plot draws
  ToleranceRun run;
  std::optional<double> yield;  // a fraction: choose the tolerances that give it
  // What is found of the set to build beside its figures: the tolerance run, the
  // sensitivities, its step response, delay, headroom and noise, and the op-amps' needs.
  bool analyses = true;
  double swingVpp = kDefaultSwingVpp;  // the headroom's and the slew rates' full-scale output
  OpAmpNoise opAmpNoise;
  std::optional<double> gbwHz;  // op-amps of this GBW beside the ideal ones
  double openLoopGain = SinglePoleOpAmp::kDefaultOpenLoopGain;
  std::optional<double> fmaxHz;  // the slew rates' highest signal frequency
  // Read beside the design's claims: a mask (low-pass, high-pass) and a notch's depth at F. The
  // checks, the tolerance run and the yield take them; the series' search keeps the claims'.
  std::optional<FilterMask> mask;
  std::optional<double> rejectionDb;
  std::optional<NoiseBand> noiseBand;  // default: defaultNoiseBand of the family
};

struct BuildPlan {
  const DesignEntry* entry = nullptr;  // a table design's; nothing for any other claim
  FilterClaim claim;
  float capacitorC = 0;   // a table design's C
  float frequencyHz = 0;  // as asked
  double nominalHz = 0;   // where the frequency figure belongs
  std::optional<CheckedSet> table;  // a table design's own values
  CheckedSet exact;       // with standard capacitors when they were asked for
  std::optional<ESeries> capacitorSeries;     // those capacitors' series, where they were found
  std::optional<CapacitorChoice> capacitors;  // a table design's choice of them
  std::vector<std::string> capacitorNotes;    // what the report says of the capacitors
  CheckedSet standard;    // in the series chosen
  bool autoSeries = false;  // the series is the coarsest within maxError
  std::optional<SeriesSets> everySeries;  // every series' best set, the one above among them
  bool standardFromTable = false;  // the table's values were snapped, not the exact ones
  std::vector<CheckedSet> more;    // the further sets asked for
  ValueSetName buildSet;           // the set every analysis below is of
  ToleranceRun run;                    // the chosen pair's, with a yield asked for
  std::optional<YieldChoice> yield;    // the tolerances to buy, when asked
  // Of the built set, where analyses were asked for:
  ToleranceResult tolerances;
  std::vector<PartSensitivity> sensitivities;
  OpAmpNeeds opAmps;
  ResponseShape shape;   // step response and group delay, ideal op-amps
  Headroom headroom;
  NoiseFigures noise;

  const CheckedSet& built() const;  // the set named buildSet
  // The set of this name: one of those above (a series set is the standard one or one of
  // every series'); nothing where the plan has none.
  const CheckedSet* set(const ValueSetName& name) const;
};

// A table design at C and f with its values there.
BuildPlan planBuild(const DesignEntry& entry, float capacitorC, float frequencyHz,
                    const DesignValues& table, const BuildChoices& choices);

// Any claim: its exact circuit, and the standard one found with its capacitors in `foundSeries`
// (taken for that series in place of snapping the exact one). Analyses at `speed`.
struct ClaimedCircuit {
  FilterClaim claim;
  double nominalHz = 0;
  // F as asked: the headroom's and the noise's frequencies are said relative to it ("at F",
  // "F/100 to 100 F"), which for a delay-normalised Bessel is not its figure's frequency.
  double askedHz = 0;
  DesignCircuit exact;
  std::optional<ESeries> capacitorSeries;  // the exact set's capacitors are of this series
  std::optional<ESeries> foundSeries;
  std::optional<DesignCircuit> found;
  FigureSpeed speed;
};
BuildPlan planBuild(const ClaimedCircuit& design, const BuildChoices& choices);

}  // namespace quorvel
