#pragma once
// The pattern the family menus share: the frame, a heading at (8, 15), "0. Return to Main Menu"
// and the numbered options from row 10 at column 30, the prompt at column 20 of the family's
// prompt row. Out-of-range answers redraw the menu; a fraction inside the range means option 1.

#include <span>
#include <string_view>

#include "console/console.h"

namespace quorvel {

struct FamilyMenu {
  std::string_view heading;
  std::span<const std::string_view> options;  // options 1 to N, without their numbers
  int promptRow;
  std::string_view prompt;
};

// Shows the menu until an answer in range comes. Returns 0 for "Return to Main Menu", else
// the option chosen (1 to N; a fraction gives 1).
int runFamilyMenu(Console& console, const FamilyMenu& menu);

}  // namespace quorvel
