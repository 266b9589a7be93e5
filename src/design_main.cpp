// quorvel-design: a filter designed from its specification, beside the other two programs.

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "check/descriptor_output.h"
#include "designer/design_command.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  DescriptorOutput outBuffer(STDOUT_FILENO);
  DescriptorOutput errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  int status = runDesignCommand(args, out, err);
  out.flush();
  if (outBuffer.error() != 0) {
    err << "quorvel-design: cannot write to standard output: " << std::strerror(outBuffer.error()) << "\n";
    status = static_cast<int>(DesignStatus::WriteFailed);
  }
  err.flush();
  if (errBuffer.error() != 0 && status == static_cast<int>(DesignStatus::Done)) {
    status = static_cast<int>(DesignStatus::WriteFailed);
  }
  return status;
}
