#include "cli/standard_streams.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <new>

#include <unistd.h>

#include "cli/descriptor_output.h"
#include "console/exit_status.h"

namespace quorvel {

int runWithStandardStreams(std::string_view program,
                           const std::function<int(std::ostream& out, std::ostream& err)>& command) {
  // A reader gone (the end of `| head`) is a write error like any other, said and given
  // status 3, rather than a death by SIGPIPE before the report is known to be cut short.
  std::signal(SIGPIPE, SIG_IGN);
  DescriptorOutput outBuffer(STDOUT_FILENO);
  DescriptorOutput errBuffer(STDERR_FILENO);
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  int status;
  try {
    status = command(out, err);
  } catch (const std::bad_alloc&) {
    err << program << ": out of memory\n";
    status = statusCode(ExitStatus::SystemRefused);
  } catch (const std::exception& e) {
    err << program << ": " << e.what() << "\n";
    status = statusCode(ExitStatus::SystemRefused);
  }
  // A report or netlist that did not reach its file in full must not look done: no status 0
  // after a full disk, a closed descriptor or any other write error.
  out.flush();
  if (outBuffer.error() != 0) {
    err << program << ": cannot write to standard output: " << std::strerror(outBuffer.error()) << "\n";
    status = statusCode(ExitStatus::WriteFailed);
  }
  err.flush();
  if (errBuffer.error() != 0 && status == statusCode(ExitStatus::Done)) {
    status = statusCode(ExitStatus::WriteFailed);
  }
  return status;
}

}  // namespace quorvel
