#pragma once
// Standard capacitors: each of a design's capacitor values (C, and a low-pass design's shunt
// capacitor) from a series (E6 to E192), of the members within one series step of its value
// (two, or the member itself and one either side), all combinations searched together with
// the resistors: for each, the exact resistors solved for those capacitors and snapped to the
// resistor series (snapToSeries); the combination whose standard set has the least worst
// error is taken. Combinations whose exact values cannot realise the label are passed over.

#include <optional>
#include <vector>

#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "analysis/exact_values.h"
#include "analysis/standard_values.h"
#include "catalogue/design_entry.h"

namespace quorvel {

struct CapacitorChoice {
  ESeries series;
  DesignValues table;     // the table's values with the chosen capacitors
  ExactValues exact;      // the resistors solved for them
  StandardValues standard;  // and snapped to the resistor series
  int combinations = 0;   // capacitor combinations searched
};

// Nothing when no combination's exact values realise the label.
std::optional<CapacitorChoice> chooseCapacitors(const DesignEntry& entry, const DesignValues& table,
                                                double frequencyHz, ESeries capacitorSeries,
                                                ESeries resistorSeries);

// Whether a design's capacitor values are all members of the series (to float rounding).
bool capacitorsInSeries(const DesignEntry& entry, const DesignValues& values, ESeries series);

}  // namespace quorvel
