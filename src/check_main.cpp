// quorvel-check: the designs' realised responses, beside the interactive program.

#include <string>
#include <vector>

#include "check/check_command.h"
#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  // The arguments copied inside, so that memory running out even there ends with status 4.
  return runWithStandardStreams("quorvel-check", [&](std::ostream& out, std::ostream& err) {
    return runCheckCommand(std::vector<std::string>(argv + 1, argv + argc), out, err);
  });
}
