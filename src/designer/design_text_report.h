#pragma once
// The text report of a designed filter: what was designed and why (the order a mask needs,
// the stages by rising Q, the gain split), the schematic, the exact values and their figures,
// the standard values and theirs, what the op-amps need, the tolerance run and the
// sensitivities. Lines of at most 80 columns.

#include <ostream>
#include <string>

#include "designer/design_build.h"

namespace quorvel {

void writeDesignTextReport(std::ostream& out, const DesignBuild& build);

// What the design's frequency figure is called: "-3 dB frequency", "-6 dB frequency",
// "ripple edge", "centre", "notch".
std::string claimFrequencyName(const FilterClaim& claim);

// "Sallen-Key low-pass", "first-order high-pass", ...
std::string stageShapeName(StageShape shape);

}  // namespace quorvel
