// quorvel-check: the designs' realised responses, beside the interactive program.

#include <string>
#include <vector>

#include "check/check_command.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return runWithStandardStreams("quorvel-check", [&](std::ostream& out, std::ostream& err) {
    return runCheckCommand(args, out, err);
  });
}
