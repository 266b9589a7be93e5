#pragma once
// Screens for the terminal tests, built cell by cell without the console.

#include <string_view>

#include "console/cp437.h"
#include "console/screen_buffer.h"

namespace quorvel::testing {

inline void put(ScreenBuffer& s, int row, int col, std::string_view utf8) {
  for (char code : utf8ToCp437(utf8)) s.cells[row - 1][col++ - 1] = static_cast<std::uint8_t>(code);
}

inline void cursorAt(ScreenBuffer& s, int row, int col) {
  s.cursorRow = row;
  s.cursorColumn = col;
}

// The main menu's top border, heading and prompt, the cursor after the "? ".
inline ScreenBuffer menuScreen() {
  ScreenBuffer s;
  put(s, 1, 1, "╔══════════════ Quorvel V1.5 ═══╗");
  put(s, 8, 15, "Select a filter type from the following ...");
  put(s, 17, 20, "Enter filter type desired (0-5) ? ");
  cursorAt(s, 17, 54);
  return s;
}

}  // namespace quorvel::testing
