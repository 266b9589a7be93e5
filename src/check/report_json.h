#pragma once
// The JSON writer: the summary, a design's report (its value sets with their realised figures,
// the op-amps, the tolerance percentiles and the sensitivities) or a netlist, each as one
// document. The keys are listed in man/quorvel-check.1.

#include <ostream>
#include <string>

#include "report/design_report.h"
#include "report/netlist_report.h"
#include "report/summary_report.h"

namespace quorvel {

void writeSummaryJson(std::ostream& out, const SummaryReport& summary);
void writeReportJson(std::ostream& out, const DesignReport& report);
void writeNetlistJson(std::ostream& out, const NetlistReport& report, const std::string& netlist);

}  // namespace quorvel
