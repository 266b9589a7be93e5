#pragma once
// The quorvel-design command line: from what the engineer asks for to a build.

#include <ostream>
#include <string>
#include <vector>

#include "console/exit_status.h"  // the statuses it returns

namespace quorvel {

// `args` are the arguments after the program name. Output to `out`, messages to `err`.
int runDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
