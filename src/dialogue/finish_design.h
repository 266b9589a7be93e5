#pragma once

#include "dialogue/program.h"

namespace quorvel {

// The common end of every design and of the information screen: "Hit <Enter> to continue ..."
// on row 22 of the finished screen, then the closing screen. Returns Screen::MainMenu for the
// answer 0 and Screen::End for any other.
Screen finishDesign(Program& program);

// The end of the run: the screen is cleared.
void endProgram(Program& program);

}  // namespace quorvel
