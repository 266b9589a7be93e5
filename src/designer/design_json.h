#pragma once
// The report of a designed filter as one JSON document: "response", "order" and "stages"
// (each stage's f0, Q, gain and parts) at the top, beside the report's figures: the exact and
// standard sets with their values and figures, the tolerance run, the sensitivities and the
// op-amp needs. Keys: man quorvel-design.

#include <ostream>
#include <string>

#include "designer/design_build.h"

namespace quorvel {

void writeDesignJson(std::ostream& out, const DesignBuild& build);

// --json --spice: the netlist inside one JSON document, beside what it is of: "description"
// (the design in words), "values" (the set's name) and "netlist" (its text).
void writeDesignNetlistJson(std::ostream& out, const FilterDesign& design, const DesignedSet& set,
                            const std::string& netlist);

}  // namespace quorvel
