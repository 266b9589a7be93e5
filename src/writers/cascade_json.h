#pragma once
// The report of a designed filter as one JSON document: "family", "response", "order" and
// "stages" (each stage's f0, Q, gain and parts) at the top, beside the report's figures: the
// exact and standard sets with their values and figures, the tolerance run, the sensitivities
// and the op-amp needs of the set to build. Keys: man quorvel-design.

#include <ostream>
#include <string>

#include "report/design_report.h"
#include "report/netlist_report.h"

namespace quorvel {

// `report` holds a cascade section.
void writeCascadeJson(std::ostream& out, const DesignReport& report);

// --json --spice: the netlist inside one JSON document, beside what it is of: "description"
// (the design in words), "values" (the set's name) and "netlist" (its text).
void writeCascadeNetlistJson(std::ostream& out, const NetlistReport& report, const std::string& netlist);

}  // namespace quorvel
