#pragma once

#include "dialogue/program.h"

namespace quorvel {

// The main menu: the four families and the information screen. Returns the screen to go to
// (Screen::End for the answer 0).
Screen runMainMenu(Program& program);

}  // namespace quorvel
