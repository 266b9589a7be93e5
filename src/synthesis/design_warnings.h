#pragma once
// The hazards of a design's exact values that an engineer building it needs to hear of, each
// with the change that cures it:
//  - a capacitor below kLeastSafeFarads, where an op-amp's input capacitance and the wiring's
//    (a few pF) move the stage's f0 and Q: the impedance (or the capacitor, where one is
//    given) that brings it to that;
//  - a resistor an op-amp output drives below kLeastDrivenOhms, which at kDrivePeakVolts
//    asks more current than a general-purpose op-amp gives: the impedance (or capacitor) that
//    brings it there;
// Each impedance or capacitor named is one whose exact design (its capacitors those nearest
// the impedance) has been found to cure it.
//  - capacitors or resistors of one stage further apart than kMostSpread, which the stage's Q
//    asks of a topology (4 Q^2 in a unity-gain Sallen-Key stage): a topology that needs less.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "synthesis/filter_design.h"

namespace quorvel {

inline constexpr double kLeastSafeFarads = 100e-12;
inline constexpr double kLeastDrivenOhms = 1e3;
inline constexpr double kDrivePeakVolts = 5;  // a 10 V peak-to-peak swing
inline constexpr double kMostSpread = 1000;

// Designs a request again (its exact values), to check that a cure cures.
using Redesign = std::function<std::optional<FilterDesign>(const FilterRequest&)>;

std::vector<std::string> designWarnings(const FilterDesign& design, const Redesign& redesign);

}  // namespace quorvel
