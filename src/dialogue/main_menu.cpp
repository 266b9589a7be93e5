#include "dialogue/main_menu.h"

#include "console/frame.h"

namespace quorvel {

Screen runMainMenu(Program& program) {
  Console& console = program.console;
  for (;;) {
    drawFrame(console);
    console.locate(8, 15);
    console.printLine("Select a filter type from the following ...");
    console.locate(10, 30);
    console.printLine("0. Exit");
    console.locate(11, 30);
    console.printLine("1. Low-pass");
    console.locate(12, 30);
    console.printLine("2. High-pass");
    console.locate(13, 30);
    console.printLine("3. Band-pass");
    console.locate(14, 30);
    console.printLine("4. Band-reject");
    console.locate(15, 30);
    console.printLine("5. Program info");
    console.locate(17, 20);
    program.menuAnswer = console.askNumber("Enter filter type desired (0-5) ");
    const float answer = program.menuAnswer;
    if (answer == 0) return Screen::End;
    if (answer < 1 || answer > 5) continue;
    if (answer == 2) {
      program.frequencyWord = "cutoff";
      return Screen::HighPassMenu;
    }
    if (answer == 3) {
      program.frequencyWord = "center";
      return Screen::BandPassMenu;
    }
    if (answer == 4) {
      program.frequencyWord = "center";
      return Screen::BandRejectDesign;
    }
    if (answer == 5) return Screen::ProgramInfo;
    // 1, or a fraction between 1 and 5.
    program.frequencyWord = "cutoff";
    return Screen::LowPassMenu;
  }
}

}  // namespace quorvel
