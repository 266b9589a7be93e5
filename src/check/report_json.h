#pragma once
// The check tool's figures as one JSON document: the summary's rows, a design's report (its
// value sets with their realised figures, the tolerance percentiles and the sensitivities) or
// a netlist. The keys are listed in man/quorvel-check.1.

#include <ostream>
#include <string>

#include "analysis/build_plan.h"
#include "analysis/opamp_needs.h"
#include "numeric/e_series.h"

namespace quorvel {

void writeSummaryJson(std::ostream& out, ESeries series);
// With `needs`, an object "op_amps" of the table values' op-amp needs as well (and, where
// they hold a GBW's figures, those beside the ideal ones).
void writeReportJson(std::ostream& out, const BuildPlan& plan, const OpAmpNeeds* needs = nullptr);
void writeNetlistJson(std::ostream& out, const DesignEntry& entry, const std::string& valueSet,
                      const std::string& netlist);

}  // namespace quorvel
