#pragma once

#include "dialogue/program.h"

namespace quorvel {

// The band-pass family's dialogue from its menu to its result screen. Returns the next screen:
// Screen::MainMenu (menu answer 0) or Screen::Finish (a result screen stands).
Screen runBandPassMenu(Program& program);

}  // namespace quorvel
