#pragma once

#include "dialogue/program.h"

namespace quorvel {

// The high-pass family's dialogue from its menu to its result screen. Returns the next screen:
// Screen::MainMenu (menu answer 0) or Screen::Finish (a result screen stands).
Screen runHighPassMenu(Program& program);

}  // namespace quorvel
