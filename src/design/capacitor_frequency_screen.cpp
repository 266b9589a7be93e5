#include "design/capacitor_frequency_screen.h"

#include "console/frame.h"
#include "design/scale_factor.h"

namespace quorvel {

void askCapacitorAndFrequency(Program& program) {
  Console& console = program.console;
  drawFrame(console);
  console.locate(10, 20);
  program.capacitorC = console.askNumber("Select a value for C in uF ");
  console.locate(12, 20);
  console.print("What is the ");
  console.print(program.frequencyWord);
  console.printLine(" frequency in Hz");
  console.locate(12, 55);
  program.frequencyHz = console.askNumber("");
  program.scaleK = computeScaleK(console, program.frequencyHz, program.capacitorC);
}

}  // namespace quorvel
