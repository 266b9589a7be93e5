#include "schematic/primitives.h"

#include <gtest/gtest.h>

#include "console/virtual_backend.h"
#include "schematic/drawing_pictures.h"

namespace quorvel {
namespace {

using drawing_test::screenOf;
using drawing_test::windowText;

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

TEST(DrawVerticalRun, DrawsFromTheRowPassedInAndLowersTheCallersRow) {
  VirtualBackend backend;
  Console console(backend);
  int row = 10;
  drawVerticalRun(console, row, 7, 3);
  EXPECT_EQ(9, row);
  EXPECT_EQ(screenOf({{"│\n│\n│", 10, 7}}).text(), console.screen().text());
  EXPECT_EQ(13, console.row());
  EXPECT_EQ(1, console.screen().cursorColumn);
}

TEST(DrawVerticalRun, LowersTheRowEvenWhenItDrawsNothing) {
  VirtualBackend backend;
  Console console(backend);
  int row = 10;
  drawVerticalRun(console, row, 7, 0);
  EXPECT_EQ(9, row);
  EXPECT_EQ(ScreenBuffer().text(), console.screen().text());
}

TEST(DrawVerticalRun, SecondCallOnTheSameVariableStartsOneRowHigher) {
  VirtualBackend backend;
  Console console(backend);
  int row = 10;
  drawVerticalRun(console, row, 7, 2);
  EXPECT_EQ(9, row);
  drawVerticalRun(console, row, 8, 2);
  EXPECT_EQ(8, row);
  EXPECT_EQ(screenOf({{"│\n│", 10, 7}, {"│\n│", 9, 8}}).text(), console.screen().text());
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
  drawing_test::coverScreen(console, '#');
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
  drawing_test::coverScreen(console, '#');
  console.locate(3, 5);
  printBlanks(console, 4);
  EXPECT_EQ("#    #", windowText(console.screen(), 3, 3, 4, 9));
}

}  // namespace
}  // namespace quorvel
