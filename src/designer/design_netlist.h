#pragma once
// A designed filter's set of values as a netlist that ngspice runs as it is: the elements as
// quorvel-check writes them, an .ac sweep over six decades around F and a .control block that
// prints the design's frequency figures: the -3 dB point (and the -6 dB point of a
// Linkwitz-Riley, the ripple-band edge of a Chebyshev) of a low-pass or high-pass, the centre
// of a band-pass, the notch of a band-reject.

#include <optional>
#include <string>
#include <vector>

#include "analysis/circuit.h"
#include "designer/design_build.h"

namespace quorvel {

// The measurements' names as ngspice prints them ("f_3db = 1.000346e+03").
std::vector<std::string> designMeasureNames(const FilterDesign& design);

std::string designNetlist(const FilterDesign& design, const DesignedSet& set,
                          const std::optional<SinglePoleOpAmp>& opAmp);

}  // namespace quorvel
