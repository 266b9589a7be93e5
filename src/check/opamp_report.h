#pragma once
// The part of a design's report about its op-amps: the least GBW of each and of all alike,
// the slew rates, and with a GBW given the figures of the finite op-amps beside the ideal ones.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/opamp_needs.h"
#include "design/design_entry.h"

namespace quorvel {

// One figure of the design with ideal op-amps and with finite ones: a row of the report's
// text and a key of its JSON.
struct FiniteFigureRow {
  std::string name;                 // "gain", "ripple edge", "stage 2 Q"
  std::string key;                  // "gain", "frequency_hz", "ripple_db", "half_power_hz", "q", "f0_hz"
  std::optional<std::size_t> pole;  // the pole pair the figure belongs to; nothing: the whole design's
  double ideal = 0;                 // NaN where a figure cannot be found
  double finite = 0;
  std::string unit;                 // " Hz", " dB" or nothing
};

// The rows in the report's order: gain, the frequency figure, ripple and the -3 dB frequency
// (Chebyshev), Q (band-pass, band-reject), then each pole pair's f0 and Q.
std::vector<FiniteFigureRow> finiteFigureRows(const DesignEntry& entry, const FiniteOpAmpFigures& figures);

// finite / ideal - 1; NaN where either is not finite or ideal is 0.
double figureChange(double finite, double ideal);

// `needs` from findOpAmpNeeds with the table's values; its `finite` figures, where a GBW was
// given, follow the needs.
void writeOpAmpReport(std::ostream& out, const DesignEntry& entry, const OpAmpNeeds& needs);

}  // namespace quorvel
