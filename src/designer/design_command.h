#pragma once
// The quorvel-design command line: from what the engineer asks for to a build.

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "designer/design_options.h"
#include "report/report_request.h"

namespace quorvel {

// Exit statuses of quorvel-design (also in its --help text and man page).
enum class DesignStatus : int {
  Done = statusCode(CommandStatus::Done),
  // an argument it cannot use, or a filter it cannot design (said why)
  BadArguments = statusCode(CommandStatus::Usage),
  // standard output or standard error could not be written (main says so)
  WriteFailed = statusCode(CommandStatus::WriteFailed),
  // memory (or another resource, a thread) ran out; nothing is written
  OutOfMemory = statusCode(CommandStatus::OutOfMemory),
};

// What quorvel-design asks of the report layer for a filter designed to `options`: its sets
// and analyses chosen as quorvel-check's are (a netlist holds the set to build).
ReportRequest designReportRequest(const FilterDesign& design, const DesignOptions& options);

// `args` are the arguments after the program name. Output to `out`, messages to `err`.
int runDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
