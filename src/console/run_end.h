#pragma once
// How a run ends. The console throws RunEnd when the run must stop at once (after the report of
// an arithmetic error, or when input has ended); the program's top loop catches it.

#include "console/exit_status.h"

namespace quorvel {

struct RunEnd {
  int status;  // an ExitStatus value, or 128 + a signal number
};

}  // namespace quorvel
