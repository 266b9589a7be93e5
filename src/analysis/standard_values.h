#pragma once
// A set of values snapped to an E series. Not each value to its nearest member alone: every
// resistor may take either of its two neighbours in the series, and of all those combinations
// (at most 2^8) the one whose worst relative error of the claimed figures (gain, frequency,
// ripple or Q) is least is taken. The capacitors stay as they are.

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/exact_values.h"
#include "analysis/filter_claim.h"
#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "design/design_entry.h"

namespace quorvel {

struct StandardValues {
  ESeries series;
  DesignValues values;   // the chosen combination
  DesignValues nearest;  // each value at its nearest member alone
};

// The worst relative error of the claimed figures of `values`, from the transfer function
// (infinite when unstable or a figure is not found).
double worstClaimError(const DesignEntry& entry, const DesignValues& values, double nominalHz);

StandardValues snapToSeries(const DesignEntry& entry, const DesignValues& from, double nominalHz,
                            ESeries series);

// Any circuit's resistors snapped. With at most 8 resistors to choose (2^8 combinations), the
// search above on the whole claim; with more (a long cascade), each pole section's own
// combinations, ranked by the worst relative error of its natural frequency, its Q (a target Q
// of 0: a first-order section, none) and its gain (low-pass at DC, high-pass at infinite
// frequency) against `sectionTargets`, one per pole section. Then each resistor is moved to
// its other neighbour wherever that lessens the whole claim's worst error; never worse than
// nearest snapping.
struct CircuitStandardValues {
  ESeries series;
  DesignCircuit values;
  DesignCircuit nearest;
};
CircuitStandardValues snapCircuitToSeries(const FilterClaim& claim, const DesignCircuit& from,
                                          double nominalHz, ESeries series,
                                          const std::vector<StageTarget>& sectionTargets);

// Of every combination of `choices` two-way choices (bit k set: choice k takes its upper
// neighbour), the one judged best: all ranked by `ranking`, then the best few and the nearest
// members' mask judged by `judged`, the least taken.
std::uint32_t bestCombination(std::size_t choices, std::uint32_t nearestMask,
                              const std::function<double(std::uint32_t)>& ranking,
                              const std::function<double(std::uint32_t)>& judged);

}  // namespace quorvel
