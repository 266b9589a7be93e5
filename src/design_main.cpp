// quorvel-design: a filter designed from the response, order and frequency asked for, beside the other two programs.

#include <string>
#include <vector>

#include "cli/standard_streams.h"
#include "designer/design_command.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  // The arguments copied inside, so that memory running out even there ends with status 4.
  return runWithStandardStreams("quorvel-design", [&](std::ostream& out, std::ostream& err) {
    return runDesignCommand(std::vector<std::string>(argv + 1, argv + argc), out, err);
  });
}
