#include "dialogue/main_menu.h"

#include <string_view>

#include "console/frame.h"

namespace quorvel {

namespace {

struct MenuText {
  int row;
  int column;
  std::string_view text;
};

constexpr MenuText kMenuTexts[] = {
    {8, 15, "Select a filter type from the following ..."},
    {10, 30, "0. Exit"},
    {11, 30, "1. Low-pass"},
    {12, 30, "2. High-pass"},
    {13, 30, "3. Band-pass"},
    {14, 30, "4. Band-reject"},
    {15, 30, "5. Program info"},
};

}  // namespace

Screen runMainMenu(Program& program) {
  Console& console = program.console;
  for (;;) {
    drawFrame(console);
    for (const MenuText& t : kMenuTexts) {
      console.locate(t.row, t.column);
      console.printLine(t.text);
    }
    console.locate(17, 20);
    const float answer = console.askNumber("Enter filter type desired (0-5) ");
    if (answer == 0) return Screen::End;
    if (answer < 1 || answer > 5) continue;
    if (answer == 2) return Screen::HighPassMenu;
    if (answer == 3) return Screen::BandPassMenu;
    if (answer == 4) return Screen::BandRejectDesign;
    if (answer == 5) return Screen::ProgramInfo;
    // 1, or a fraction between 1 and 5.
    return Screen::LowPassMenu;
  }
}

}  // namespace quorvel
