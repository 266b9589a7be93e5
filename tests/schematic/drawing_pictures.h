#pragma once
// Expected screens for the drawing tests: pictures of the unlabeled drawings placed at an
// origin, and a way to cover the screen with a mark so that erased cells show.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_buffer.h"
#include "schematic/value_slot.h"

namespace quorvel::testing {

// A picture (lines joined by '\n', a leading newline ignored) whose first line lands on
// `firstRow` and whose first character lands on `firstColumn`.
struct Placement {
  std::string_view picture;
  int firstRow;
  int firstColumn;
};

// A blank screen with the pictures' non-blank characters written on it, later ones on top.
inline ScreenBuffer screenOf(std::initializer_list<Placement> placements) {
  ScreenBuffer screen;
  for (const Placement& p : placements) {
    std::string_view rest = p.picture;
    if (!rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
    int row = p.firstRow;
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string codes = utf8ToCp437(rest.substr(0, end));
      for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != ' ') {
          screen.cells[row - 1][p.firstColumn - 1 + i] = static_cast<std::uint8_t>(codes[i]);
        }
      }
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
      ++row;
    }
  }
  return screen;
}

// Writes `mark` into every cell of the screen.
inline void coverScreen(Console& console, char mark) {
  const std::string line(Console::kColumns, mark);
  for (int row = 1; row <= Console::kRows; ++row) {
    console.locate(row, 1);
    console.print(line);
  }
}

// Rows row1 to row2, columns col1 to col2, as UTF-8 lines joined by '\n' (blanks kept).
inline std::string windowText(const ScreenBuffer& screen, int row1, int row2, int col1,
                              int col2) {
  std::string out;
  for (int row = row1; row <= row2; ++row) {
    if (row > row1) out += '\n';
    for (int col = col1; col <= col2; ++col) appendUtf8(out, screen.at(row, col));
  }
  return out;
}

// The cell at (row, col) as UTF-8 text.
inline std::string cellText(const ScreenBuffer& screen, int row, int col) {
  std::string out;
  appendUtf8(out, screen.at(row, col));
  return out;
}

// A slot's gap is blank and interrupts a wire: the cells left and right of the gap hold wire,
// or, for a gap in a vertical wire, the cells above and below one of its cells do.
inline bool gapBreaksWire(const ScreenBuffer& screen, const SlotGap& gap, int originRow,
                          int originColumn) {
  const auto [row, firstColumn] = gap.firstCell(originRow, originColumn);
  const int lastColumn = firstColumn + gap.width - 1;
  for (int col = firstColumn; col <= lastColumn; ++col) {
    if (screen.at(row, col) != ' ') return false;
  }
  if (screen.at(row, firstColumn - 1) != ' ' && screen.at(row, lastColumn + 1) != ' ') {
    return true;
  }
  for (int col = firstColumn; col <= lastColumn; ++col) {
    if (screen.at(row - 1, col) != ' ' && screen.at(row + 1, col) != ' ') return true;
  }
  return false;
}

}  // namespace quorvel::testing
