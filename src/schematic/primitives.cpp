#include "schematic/primitives.h"

#include <array>
#include <string>
#include <string_view>

namespace quorvel {

namespace {

// What stands right of the op-amp's vertical side, top to bottom.
constexpr std::array<std::string_view, 6> kOpAmpTexts = {
    "\\", "+ \\", "    \\", "    /", "- /", "/",
};

}  // namespace

void drawHorizontalRun(Console& console, int n) {
  for (int i = 1; i <= n; ++i) console.print("─");
}

void drawVerticalRun(Console& console, int& row, int col, int n) {
  row = row - 1;
  for (int i = 1; i <= n; ++i) {
    console.locate(row + i, col);
    console.printLine("│");
  }
}

void drawVerticalRunFrom(Console& console, int row, int col, int n) {
  drawVerticalRun(console, row, col, n);
}

void drawOpAmp(Console& console, int row, int col) {
  for (int k = 0; k < static_cast<int>(kOpAmpTexts.size()); ++k) {
    console.locate(row + k, col);
    console.print("│");
    console.printLine(kOpAmpTexts[k]);
  }
}

void drawGround(Console& console, int row, int col) {
  console.locate(row, col);
  console.print("┴");
  drawHorizontalRun(console, 2);
  console.locate(row, col - 2);
  drawHorizontalRun(console, 2);
  console.locate(row + 1, col - 1);
  drawHorizontalRun(console, 3);
  console.locate(row + 2, col);
  drawHorizontalRun(console, 1);
}

void printBlanks(Console& console, int n) {
  if (n > 0) console.print(std::string(static_cast<std::size_t>(n), ' '));
}

}  // namespace quorvel
