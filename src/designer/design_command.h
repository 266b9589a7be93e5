#pragma once
// The quorvel-design command line: from what the engineer asks for to a build.

#include <ostream>
#include <string>
#include <vector>

#include "console/exit_status.h"  // the statuses it returns
#include "designer/design_options.h"
#include "report/report_request.h"

namespace quorvel {

// What quorvel-design asks of the report layer for a filter designed to `options`: its sets
// and analyses chosen as quorvel-check's are (a netlist holds the set to build).
ReportRequest designReportRequest(const FilterDesign& design, const DesignOptions& options);

// `args` are the arguments after the program name. Output to `out`, messages to `err`.
int runDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
