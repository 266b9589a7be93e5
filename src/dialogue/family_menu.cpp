#include "dialogue/family_menu.h"

#include <string>

#include "console/frame.h"

namespace quorvel {

int runFamilyMenu(Console& console, const FamilyMenu& menu) {
  const int last = static_cast<int>(menu.options.size());
  for (;;) {
    drawFrame(console);
    console.locate(8, 15);
    console.printLine(menu.heading);
    console.locate(10, 30);
    console.printLine("0. Return to Main Menu");
    for (int i = 0; i < last; ++i) {
      console.locate(11 + i, 30);
      console.printLine(std::to_string(i + 1) + ". " + std::string(menu.options[i]));
    }
    console.locate(menu.promptRow, 20);
    const float answer = console.askNumber(menu.prompt);
    if (answer < 0 || answer > static_cast<float>(last)) continue;
    if (answer == 0) return 0;
    for (int option = 2; option <= last; ++option) {
      if (answer == static_cast<float>(option)) return option;
    }
    return 1;
  }
}

}  // namespace quorvel
