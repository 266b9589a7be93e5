#pragma once
// One whole run of the program on the virtual console: the keys are typed ahead (so the
// first ones answer the main menu after the splash), the run goes until it ends, and every
// screen that waited for a reply is kept.

#include <string>

#include "console/console.h"
#include "console/virtual_backend.h"
#include "dialogue/program.h"
#include "dialogue/run_program.h"

namespace quorvel::testing {

struct ProgramRun {
  VirtualBackend backend;
  Console console{backend};
  Program program{console};
  int status = -1;

  explicit ProgramRun(const std::string& keys) {
    backend.type(keys);
    status = runProgram(program);
  }
  // The screen as it stood when reply i (0 = the first main-menu answer) was asked for.
  const ScreenBuffer& reply(std::size_t i) const { return backend.replyScreens().at(i); }
};

}  // namespace quorvel::testing
