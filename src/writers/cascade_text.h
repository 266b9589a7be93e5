#pragma once
// The text report of a designed filter: what was designed and why (the order a mask needs,
// the stages by rising Q, the gain split), the schematic, the exact values and their figures,
// the standard values and theirs, what the op-amps of the set to build need, the tolerance
// run, the sensitivities and the set's response. Lines of at most 80 columns.

#include <ostream>

#include "report/design_report.h"

namespace quorvel {

// `report` holds a cascade section.
void writeCascadeTextReport(std::ostream& out, const DesignReport& report);

}  // namespace quorvel
