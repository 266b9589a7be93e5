// Quorvel: designs op-amp active RC filters in an 80 x 25 text dialogue. Without arguments the
// result screens show the design tables' values; --values SET shows a value set of the check's
// instead, --cap-series S with standard capacitors (dialogue/program_arguments.h).

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "console/console.h"
#include "console/run_end.h"
#include "dialogue/program.h"
#include "dialogue/program_arguments.h"
#include "dialogue/run_program.h"
#include "terminal/setup_error.h"
#include "terminal/standard_descriptors.h"
#include "terminal/terminal_backend.h"

namespace {

// All of `text` to the descriptor; false when it could not be written.
bool writeText(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void sayOnStandardError(const std::string& text) { writeText(STDERR_FILENO, "quorvel: " + text + "\n"); }

int run(const quorvel::ProgramArguments& arguments) {
  using namespace quorvel;
  // The backend holds whole screens, the console and the program theirs: on the heap, so that
  // the run needs little stack (it runs within a stack limit of 128 KiB).
  const auto backendOwned = std::make_unique<TerminalBackend>();
  const auto consoleOwned = std::make_unique<Console>(*backendOwned);
  const auto programOwned = std::make_unique<Program>(*consoleOwned);
  TerminalBackend& backend = *backendOwned;
  Console& console = *consoleOwned;
  Program& program = *programOwned;
  program.shownSet = arguments.shownSet;
  const int status = runProgram(program);

  std::string afterwards;
  if (status == statusCode(ExitStatus::Failed) && backend.drawsScreen()) {
    // The report of the error stood on the alternate screen, which is gone now: write the
    // final screen once more on the normal one, as text, so that it can still be read.
    afterwards = console.screen().text();
    while (!afterwards.empty() && afterwards.back() == '\n') afterwards.pop_back();
    afterwards += '\n';
  }
  // A signal that ended the run is passed on here, and the process ends by it.
  const int result = backend.finish(status, afterwards);
  if (result == statusCode(ExitStatus::WriteFailed)) {
    sayOnStandardError(std::string("cannot write to standard output: ") + std::strerror(backend.outputError()));
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  openClosedStandardDescriptors();  // first: before anything else gets a descriptor
  // Whatever ends the run early, the backend gives the terminal back as it unwinds; then one
  // message says why.
  try {
    const std::vector<std::string_view> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    const ProgramArguments arguments = readProgramArguments(words);
    switch (arguments.action) {
      case ProgramArguments::Action::Help:
      case ProgramArguments::Action::Version: {
        const bool help = arguments.action == ProgramArguments::Action::Help;
        if (writeText(STDOUT_FILENO, help ? helpText() : versionText())) return 0;
        sayOnStandardError(std::string("cannot write to standard output: ") + std::strerror(errno));
        return statusCode(ExitStatus::WriteFailed);
      }
      case ProgramArguments::Action::Refuse:
        writeText(STDERR_FILENO, "quorvel: " + arguments.complaint + "\n" + usageLine());
        return statusCode(ExitStatus::Usage);
      case ProgramArguments::Action::Run:
        break;
    }
    return run(arguments);
  } catch (const SetupError& e) {
    sayOnStandardError(std::string("cannot start: ") + e.what());
  } catch (const std::bad_alloc&) {
    sayOnStandardError("out of memory");
  } catch (const std::exception& e) {
    sayOnStandardError(e.what());
  }
  return statusCode(ExitStatus::SystemRefused);
}
