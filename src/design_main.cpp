// quorvel-design: a filter designed from the response, order and frequency asked for, beside the other two programs.

#include <string>
#include <vector>

#include "cli/standard_streams.h"
#include "designer/design_command.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return runWithStandardStreams("quorvel-design", [&](std::ostream& out, std::ostream& err) {
    return runDesignCommand(args, out, err);
  });
}
