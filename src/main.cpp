// Quorvel: designs op-amp active RC filters in an 80 x 25 text dialogue. The program takes no
// command-line arguments; any that are given are ignored.

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include <unistd.h>

#include "console/console.h"
#include "console/run_end.h"
#include "dialogue/program.h"
#include "dialogue/run_program.h"
#include "terminal/setup_error.h"
#include "terminal/standard_descriptors.h"
#include "terminal/terminal_backend.h"

namespace {

void sayOnStandardError(const std::string& text) {
  const std::string message = "quorvel: " + text + "\n";
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message.data(), message.size());
}

int run() {
  using namespace quorvel;
  TerminalBackend backend;
  Console console(backend);
  Program program(console);
  const int status = runProgram(program);

  std::string afterwards;
  if (status == static_cast<int>(ExitStatus::StoppedWithError) && backend.drawsScreen()) {
    // The report of the error stood on the alternate screen, which is gone now: write the
    // final screen once more on the normal one, as text, so that it can still be read.
    afterwards = console.screen().text();
    while (!afterwards.empty() && afterwards.back() == '\n') afterwards.pop_back();
    afterwards += '\n';
  }
  // A signal that ended the run is passed on here, and the process ends by it.
  const int result = backend.finish(status, afterwards);
  if (result == static_cast<int>(ExitStatus::OutputFailed)) {
    sayOnStandardError(std::string("cannot write to standard output: ") + std::strerror(backend.outputError()));
  }
  return result;
}

}  // namespace

int main() {
  using quorvel::ExitStatus;
  quorvel::openClosedStandardDescriptors();  // first: before anything else gets a descriptor
  // Whatever ends the run early, the backend gives the terminal back as it unwinds; then one
  // message says why.
  try {
    return run();
  } catch (const quorvel::SetupError& e) {
    sayOnStandardError(std::string("cannot start: ") + e.what());
  } catch (const std::bad_alloc&) {
    sayOnStandardError("out of memory");
  } catch (const std::exception& e) {
    sayOnStandardError(e.what());
  }
  return static_cast<int>(ExitStatus::SystemRefused);
}
