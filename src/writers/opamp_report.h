#pragma once
// The text writer's section on a design's op-amps: the least GBW of each and of all alike,
// the slew rates, and with a GBW given the figures of the finite op-amps beside the ideal ones.

#include <cstddef>
#include <ostream>
#include <string>

#include "report/design_report.h"

namespace quorvel {

// The name of a figure with finite op-amps beside its ideal value: "gain", "gain (at 100 F)"
// for a high-pass design, "stage 2 f0" (of a set with `poles` pole pairs).
std::string finitePairName(const FinitePair& pair, const DesignHeading& heading, std::size_t poles);

// The unit after a figure's value: " Hz", " dB" or nothing.
const char* figureUnit(Figure figure);

// The section, of any design, headed by the set it is of.
void writeOpAmpSection(std::ostream& out, const OpAmpSection& needs, const DesignHeading& heading);

}  // namespace quorvel
