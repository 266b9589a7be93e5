#include "schematic/primitives.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/virtual_backend.h"
#include "schematic/drawing_pictures.h"

namespace quorvel {
namespace {

using testing::screenOf;
using testing::windowText;

struct HorizontalRunCase {
  int n;
  const char* picture;  // what row 6 shows from column 24 on
  int cursorColumn;
};

TEST(DrawHorizontalRun, PrintsNWiresAtTheCursorAndMovesPastThem) {
  const HorizontalRunCase cases[] = {
      {0, "", 24},
      {-2, "", 24},
      {1, "─", 25},
      {11, "───────────", 35},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.n);
    VirtualBackend backend;
    Console console(backend);
    console.locate(6, 24);
    drawHorizontalRun(console, tc.n);
    EXPECT_EQ(screenOf({{tc.picture, 6, 24}}).text(), console.screen().text());
    EXPECT_EQ(6, console.screen().cursorRow);
    EXPECT_EQ(tc.cursorColumn, console.screen().cursorColumn);
  }
}

struct VerticalRun {
  int col;
  int n;
};

struct VerticalRunCase {
  const char* name;
  std::vector<VerticalRun> runs;  // the calls, in order, all on one row variable starting at 10
  ScreenBuffer expected;
  int rowAfter;
};

TEST(DrawVerticalRun, DrawsFromTheRowPassedInAndLowersTheCallersRow) {
  const VerticalRunCase cases[] = {
      {"three cells", {{7, 3}}, screenOf({{"│\n│\n│", 10, 7}}), 9},
      {"no cells", {{7, 0}}, ScreenBuffer(), 9},
      {"two calls", {{7, 2}, {8, 2}}, screenOf({{"│\n│", 10, 7}, {"│\n│", 9, 8}}), 8},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    VirtualBackend backend;
    Console console(backend);
    int row = 10;
    for (const auto& [col, n] : tc.runs) drawVerticalRun(console, row, col, n);
    EXPECT_EQ(tc.rowAfter, row);
    EXPECT_EQ(tc.expected.text(), console.screen().text());
  }
}

TEST(DrawVerticalRun, LeavesTheCursorAtColumnOneBelowTheLastCell) {
  VirtualBackend backend;
  Console console(backend);
  int row = 10;
  drawVerticalRun(console, row, 7, 3);
  EXPECT_EQ(13, console.screen().cursorRow);
  EXPECT_EQ(1, console.screen().cursorColumn);
}

TEST(DrawVerticalRunFrom, LeavesTheCallersRowAlone) {
  VirtualBackend backend;
  Console console(backend);
  const int row = 10;
  drawVerticalRunFrom(console, row, 7, 2);
  EXPECT_EQ(screenOf({{"│\n│", 10, 7}}).text(), console.screen().text());
}

TEST(DrawOpAmp, DrawsItsSixRowsAndErasesWithItsInnerBlanks) {
  VirtualBackend backend;
  Console console(backend);
  testing::coverScreen(console, '#');
  drawOpAmp(console, 8, 20);
  // Rows 7 to 14, columns 19 to 26: one cell of untouched cover around the symbol.
  EXPECT_EQ(R"(########
#│\#####
#│+ \###
#│    \#
#│    /#
#│- /###
#│/#####
########)",
            windowText(console.screen(), 7, 14, 19, 26));
  EXPECT_EQ(14, console.screen().cursorRow);
  EXPECT_EQ(1, console.screen().cursorColumn);
}

TEST(DrawGround, DrawsTheThreeRowSymbolAroundItsJunction) {
  VirtualBackend backend;
  Console console(backend);
  drawGround(console, 17, 31);
  EXPECT_EQ(screenOf({{"──┴──\n ───\n  ─", 17, 29}}).text(), console.screen().text());
  EXPECT_EQ(19, console.screen().cursorRow);
  EXPECT_EQ(32, console.screen().cursorColumn);
}

TEST(PrintBlanks, ErasesWhatStoodThere) {
  VirtualBackend backend;
  Console console(backend);
  testing::coverScreen(console, '#');
  console.locate(3, 5);
  printBlanks(console, 4);
  EXPECT_EQ("#    #", windowText(console.screen(), 3, 3, 4, 9));
}

}  // namespace
}  // namespace quorvel
