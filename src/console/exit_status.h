#pragma once
// The exit statuses of all three programs, one number for one kind of end in each (their man
// pages and README.md list what each program means by it).

namespace quorvel {

enum class ExitStatus : int {
  Done = 0,        // quorvel: main-menu answer 0 or a closing answer other than 0
  // quorvel: "Division by zero" or "Overflow" in a computation; quorvel-check: the program
  // itself would stop at this C and f, or the component values underflow
  Failed = 1,
  Usage = 2,       // an argument the program cannot use; the message ends with usageEnding()
  InputEnded = 2,  // quorvel: standard input closed
  WriteFailed = 3, // standard output (or, for the message, standard error) could not be written
  // memory, or another resource of the system (a thread, the terminal), ran out or was refused;
  // a message says which
  SystemRefused = 4,
  // A signal N ends the interactive program with 128 + N.
};

constexpr int statusCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace quorvel
