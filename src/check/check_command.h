#pragma once
// The quorvel-check command line. It leaves the interactive program untouched: it reads the
// same design tables and computes the component values the same way, then analyses them.

#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace quorvel {

// Exit statuses of quorvel-check (also in its --help text and man page).
enum class CheckStatus : int {
  Done = statusCode(CommandStatus::Done),
  // the program itself would stop at this C and f, or its values underflow
  NotAnalysable = statusCode(CommandStatus::Failed),
  // unknown option, label or option value, wrong count, C or f unusable
  BadArguments = statusCode(CommandStatus::Usage),
  // standard output or standard error could not be written (main says so)
  WriteFailed = statusCode(CommandStatus::WriteFailed),
  // memory, or another resource of the system, ran out (main says so)
  OutOfMemory = statusCode(CommandStatus::OutOfMemory),
};

// `args` are the arguments after the program name. Reports go to `out`, messages to `err`.
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
