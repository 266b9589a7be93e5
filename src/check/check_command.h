#pragma once
// The quorvel-check command line. It leaves the interactive program untouched: it reads the
// same design tables and computes the component values the same way, then analyses them.

#include <ostream>
#include <string>
#include <vector>

#include "console/exit_status.h"  // the statuses it returns

namespace quorvel {

// `args` are the arguments after the program name. Reports go to `out`, messages to `err`.
int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
