// Quorvel: designs op-amp active RC filters in an 80 x 25 text dialogue. The program takes no
// command-line arguments; any that are given are ignored.

#include <string>

#include <unistd.h>

#include "console/console.h"
#include "console/run_end.h"
#include "dialogue/program.h"
#include "dialogue/run_program.h"
#include "terminal/terminal_backend.h"

int main() {
  using namespace quorvel;
  TerminalBackend backend;
  Console console(backend);
  Program program(console);
  const int status = runProgram(program);
  backend.restore();

  if (status == static_cast<int>(ExitStatus::StoppedWithError) && backend.drawsScreen()) {
    // The report of the error stood on the alternate screen, which is gone now: write the
    // final screen once more on the normal one, as text, so that it can still be read.
    std::string text = console.screen().text();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  return status;
}
