#pragma once
// The whole run: the splash, then the loop over screens until the run ends.

#include "dialogue/program.h"

namespace quorvel {

// Runs the program on program.console and returns its exit status (see console/run_end.h).
int runProgram(Program& program);

}  // namespace quorvel
