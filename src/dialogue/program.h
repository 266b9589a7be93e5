#pragma once
// What passes between the screens of one run, in one object that every screen receives:
// the console they all draw on, and the value set the result screens show (quorvel --values,
// with --cap-series its capacitors).
// Each design's answers and values live in the dialogue that asks and shows them; nothing of it
// is a global.

#include <optional>

#include "console/console.h"
#include "dialogue/shown_value_set.h"

namespace quorvel {

struct Program {
  explicit Program(Console& c) : console(c) {}

  Console& console;
  std::optional<ShownSetName> shownSet;  // none: the table's values, as without options
};

// The screens between which the program moves. Each screen routine returns the next one, and
// one loop (runProgram) walks them, so no screen ever calls another and the stack stays flat.
enum class Screen {
  MainMenu,
  LowPassMenu,
  HighPassMenu,
  BandPassMenu,
  BandRejectDesign,
  ProgramInfo,
  Finish,  // "Hit <Enter> to continue ..." and the closing screen
  End,     // endProgram: clear the screen, the run is over
};

}  // namespace quorvel
