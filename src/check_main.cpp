// quorvel-check: the designs' realised responses, beside the interactive program.

#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "check/check_command.h"
#include "check/descriptor_output.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  DescriptorOutput outBuffer(STDOUT_FILENO);
  DescriptorOutput errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  int status;
  try {
    status = runCheckCommand(args, out, err);
  } catch (const std::bad_alloc&) {
    // Nothing of the output is written: it is all made before it goes out.
    err << "quorvel-check: out of memory\n";
    status = static_cast<int>(CheckStatus::OutOfMemory);
  } catch (const std::exception& e) {
    // Another resource the system refused (a thread, say).
    err << "quorvel-check: " << e.what() << "\n";
    status = static_cast<int>(CheckStatus::OutOfMemory);
  }
  // A report or netlist that did not reach its file in full must not look done: no status 0
  // after a full disk, a closed descriptor or any other write error.
  out.flush();
  if (outBuffer.error() != 0) {
    err << "quorvel-check: cannot write to standard output: " << std::strerror(outBuffer.error())
        << "\n";
    status = static_cast<int>(CheckStatus::WriteFailed);
  }
  err.flush();
  if (errBuffer.error() != 0 && status == static_cast<int>(CheckStatus::Done)) {
    status = static_cast<int>(CheckStatus::WriteFailed);
  }
  return status;
}
