#include "cli/program_text.h"

#include "console/exit_status.h"

#ifndef QUORVEL_VERSION
#error "QUORVEL_VERSION comes from CMakeLists.txt (the project's version)"
#endif

namespace quorvel {

std::string_view programVersion() { return QUORVEL_VERSION; }

std::string versionLine(std::string_view program) {
  return std::string(program) + " " + std::string(programVersion()) + "\n";
}

std::string usageEnding(std::string_view program) { return "Try '" + std::string(program) + " --help'.\n"; }

int refuseArguments(std::ostream& err, std::string_view program, std::string_view message) {
  err << program << ": " << message << "\n" << usageEnding(program);
  return statusCode(ExitStatus::Usage);
}

}  // namespace quorvel
