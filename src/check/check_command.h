#pragma once
// The quorvel-check command line. It leaves the interactive program untouched: it reads the
// same design tables and computes the component values the same way, then analyses them.

#include <ostream>
#include <string>
#include <vector>

namespace quorvel {

// Exit statuses of quorvel-check (also in its --help text and man page).
enum class CheckStatus : int {
  Done = 0,
  NotAnalysable = 1,  // the program itself would stop at this C and f, or its values underflow
  BadArguments = 2,   // unknown option, label or option value, wrong count, C or f unusable
  WriteFailed = 3,    // standard output or standard error could not be written (main says so)
  OutOfMemory = 4,    // memory, or another resource of the system, ran out (main says so)
};

// `args` are the arguments after the program name. Reports go to `out`, messages to `err`.
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --help text.
std::string checkHelpText();

}  // namespace quorvel
