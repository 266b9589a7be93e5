#pragma once
// How a run ends. The console throws RunEnd when the run must stop at once (after the report of
// an arithmetic error, or when input has ended); the program's top loop catches it.

namespace quorvel {

// The exit statuses of the program (also in README.md and the man page).
enum class ExitStatus : int {
  Ordinary = 0,           // main-menu answer 0 or a closing answer other than 0
  StoppedWithError = 1,   // "Division by zero" or "Overflow" in a computation
  InputEnded = 2,         // standard input closed
  BadArgument = 2,        // a command-line argument it cannot use; nothing was shown
  OutputFailed = 3,       // standard output (or, for the message, standard error) failed
  SystemRefused = 4,      // the terminal could not be set up, or memory ran out (a message says which)
  // A signal N ends the run with 128 + N.
};

struct RunEnd {
  int status;  // an ExitStatus value, or 128 + a signal number
};

}  // namespace quorvel
