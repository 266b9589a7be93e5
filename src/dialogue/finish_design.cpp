#include "dialogue/finish_design.h"

#include "console/frame.h"

namespace quorvel {

Screen finishDesign(Program& program) {
  Console& console = program.console;
  console.locate(22, 25);
  console.waitEnter("Hit <Enter> to continue ...");
  drawFrame(console);
  // Placed as the closing screen has always placed them: each text below the last.
  console.locate(10, 25);
  console.locate(console.row() + 1, 20);
  console.printLine("Select one of the following options ...");
  console.locate(console.row() + 1, 25);
  console.printLine("0. Return to Main Menu");
  console.locate(console.row(), 25);
  console.printLine("1. Exit");
  console.locate(console.row() + 1, 20);
  const float answer = console.askNumber("Enter option (0-1) ");
  return answer == 0 ? Screen::MainMenu : Screen::End;
}

void endProgram(Program& program) { program.console.clear(); }

}  // namespace quorvel
