#pragma once
// The part of a design's report on how the set to build responds, with ideal op-amps: its
// step response and group delay, each amplifier's headroom, and its noise.

#include <ostream>
#include <string>

#include "report/design_report.h"

namespace quorvel {

void writeResponseReport(std::ostream& out, const ShapeSection& section);

// A value with an SI prefix and unit, three significant digits: "391 us", "45.2 nV".
std::string prefixedText(double x, const std::string& unit);

}  // namespace quorvel
