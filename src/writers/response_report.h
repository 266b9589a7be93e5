#pragma once
// The part of a design's report on how the set to build responds, with ideal op-amps: its
// step response and group delay, each amplifier's headroom, and its noise.

#include <ostream>
#include <string>

#include "writers/build_report.h"
#include "report/design_report.h"

namespace quorvel {

// `columns`: the role column's width of the noise shares (as of the parts tables).
void writeResponseReport(std::ostream& out, const ShapeSection& section, const PartColumns& columns = {});

// A value with an SI prefix and unit, three significant digits: "391 us", "45.2 nV".
std::string prefixedText(double x, const std::string& unit);

}  // namespace quorvel
