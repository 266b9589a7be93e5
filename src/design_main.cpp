// quorvel-design: a filter designed from its specification, beside the other two programs.

#include <string>
#include <vector>

#include "check/descriptor_output.h"
#include "designer/design_command.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return runOnStandardStreams("quorvel-design", static_cast<int>(DesignStatus::WriteFailed),
                              static_cast<int>(DesignStatus::OutOfMemory),
                              [&](std::ostream& out, std::ostream& err) { return runDesignCommand(args, out, err); });
}
