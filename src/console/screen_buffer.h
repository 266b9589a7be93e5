#pragma once
// The 25 x 80 character screen as plain data: one code page 437 code per cell plus the cursor.
// Both the console logic and every backend read it; only the console writes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvel {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct ScreenBuffer {
  // cells[row - 1][col - 1], code page 437 codes; 32 is a blank.
  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> cells{};
  int cursorRow = 1;     // 1 to 25
  int cursorColumn = 1;  // 1 to 80, or 81 while a character in column 80 awaits its wrap

  ScreenBuffer() { clear(); }
  void clear() {
    for (auto& r : cells) r.fill(32);
    cursorRow = 1;
    cursorColumn = 1;
  }
  std::uint8_t at(int row, int col) const { return cells[row - 1][col - 1]; }

  // One row as UTF-8 text, all 80 cells, trailing blanks kept.
  std::string rowText(int row) const;
  // The cells of a row up to its last one that does not show a blank.
  int shownLength(int row) const;
  // The whole screen: 25 rows of UTF-8 text joined by '\n', trailing blanks trimmed per row.
  std::string text() const;
  // The same text written at `out`, which has room for kTextCapacity bytes; returns its length.
  static constexpr std::size_t kTextCapacity = kScreenRows * (kScreenColumns * 3 + 1) + 1;
  std::size_t writeText(char* out) const;
};

}  // namespace quorvel
