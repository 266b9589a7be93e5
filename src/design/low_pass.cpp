// PLACEHOLDER until the family is built: replace this whole file with the family's dialogue.
#include "design/low_pass.h"

#include "console/frame.h"

namespace quorvel {

Screen runLowPassMenu(Program& program) {
  drawFrame(program.console);
  program.console.locate(10, 20);
  program.console.printLine("The Low-pass family is not built yet.");
  return Screen::Finish;
}

}  // namespace quorvel
