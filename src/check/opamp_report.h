#pragma once
// The part of a design's report about its op-amps: the least GBW of each and of all alike,
// the slew rates, and with a GBW given the figures of the finite op-amps beside the ideal ones.

#include <optional>
#include <ostream>
#include <string>

#include "analysis/design_circuit.h"
#include "analysis/opamp_needs.h"
#include "design/design_entry.h"

namespace quorvel {

// `needs` from findOpAmpNeeds with the same values, frequency and GBW.
void writeOpAmpReport(std::ostream& out, const DesignEntry& entry, const DesignValues& values,
                      double nominalHz, const OpAmpNeeds& needs, std::optional<double> gbwHz);

}  // namespace quorvel
