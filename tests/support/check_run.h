#pragma once
// quorvel-check or quorvel-design run in-process: its exit status and what it wrote to each
// stream.

#include <sstream>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "designer/design_command.h"

namespace quorvel::testing {

struct CheckRun {
  int status;
  std::string out;
  std::string err;
};

// The arguments as a test's trace shows them: [lpf2bw2][1][100].
inline std::string bracketed(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

template <class Command>
CheckRun runCommand(Command command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

inline CheckRun check(const std::vector<std::string>& args) { return runCommand(runCheckCommand, args); }
inline CheckRun design(const std::vector<std::string>& args) { return runCommand(runDesignCommand, args); }

}  // namespace quorvel::testing
