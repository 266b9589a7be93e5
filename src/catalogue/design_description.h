#pragma once
// A design in words, as the check tool's reports and the screens' realised line name it.

#include <string>

#include "catalogue/design_entry.h"

namespace quorvel {

// "low-pass, 4th order Chebyshev, ripple 1 dB, gain 36", "band-pass, positive feedback, gain 4,
// Q 15", "band-reject, gain 6, Q 5".
std::string describeDesign(const DesignEntry& entry);

// What the design's frequency figure is called: "-3 dB frequency", "ripple edge", "centre",
// "notch".
std::string frequencyFigureName(const DesignEntry& entry);

}  // namespace quorvel
