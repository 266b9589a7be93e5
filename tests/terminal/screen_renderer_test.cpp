// The renderer's frames: only changed cells, one string per frame, the cursor at its place,
// nothing at all when nothing changed. A terminal model checks what the bytes show.

#include "terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/sample_screen.h"
#include "terminal/vt_model.h"

namespace quorvel {
namespace {

using testing::cursorAt;
using testing::menuScreen;
using testing::put;

// A terminal as the session leaves it: autowrap off, on a window larger than the screen.
testing::VtModel terminal(int rows = 25, int columns = 80) {
  testing::VtModel vt(rows, columns);
  vt.apply("\x1b[?7l");
  return vt;
}

void expectShows(const testing::VtModel& vt, const ScreenBuffer& s) {
  for (int r = 1; r <= kScreenRows; ++r) {
    ASSERT_EQ(vt.rowText(r).substr(0, s.rowText(r).size()), s.rowText(r)) << "row " << r;
  }
  EXPECT_EQ(vt.cursorRow(), s.cursorRow);
  EXPECT_EQ(vt.cursorColumn(), std::min(s.cursorColumn, kScreenColumns));
  EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
}

TEST(ScreenRenderer, FirstFrameErasesThenDrawsTheCellsThatAreNotBlank) {
  ScreenRenderer renderer;
  const ScreenBuffer s = menuScreen();
  const std::string frame = renderer.frame(s, true);
  EXPECT_EQ(frame.rfind("\x1b[?25l\x1b[H\x1b[2J", 0), 0u) << "cursor hidden, home, erase";
  EXPECT_EQ(frame.substr(frame.size() - 6), "\x1b[?25h");
  EXPECT_EQ(frame.find("          "), std::string::npos) << "blank runs are stepped over";

  testing::VtModel vt = terminal();
  vt.apply(frame);
  expectShows(vt, s);
  EXPECT_TRUE(vt.cursorVisible());
}

TEST(ScreenRenderer, NothingChangedWritesNothing) {
  ScreenRenderer renderer;
  const ScreenBuffer s = menuScreen();
  renderer.frame(s, true);
  EXPECT_EQ(renderer.frame(s, true), "");
  EXPECT_EQ(renderer.frame(s, false), "\x1b[?25l") << "only the cursor goes";
  EXPECT_EQ(renderer.frame(s, false), "");
  EXPECT_EQ(renderer.frame(s, true), "\x1b[?25h");
}

TEST(ScreenRenderer, DiffsSendOnlyWhatChanged) {
  struct Step {
    const char* what;
    void (*edit)(ScreenBuffer&);
    std::string bytes;
  };
  const Step steps[] = {
      {"a typed key at the cursor", [](ScreenBuffer& s) { put(s, 17, 54, "5"), cursorAt(s, 17, 55); },
       "5"},
      {"a box character at the cursor", [](ScreenBuffer& s) { put(s, 17, 55, "│"), cursorAt(s, 17, 56); },
       "\xe2\x94\x82"},
      {"the cursor one to the left", [](ScreenBuffer& s) { cursorAt(s, 17, 55); }, "\b"},
      {"Backspace at the end of the reply",
       [](ScreenBuffer& s) { put(s, 17, 55, " "), cursorAt(s, 17, 55); }, " \b"},
      {"Home over a long reply", [](ScreenBuffer& s) { cursorAt(s, 17, 40); }, "\x1b[15D"},
      {"a cell far away, cursor back",
       [](ScreenBuffer& s) { put(s, 2, 5, "x"), cursorAt(s, 17, 40); },
       "\x1b[?25l\x1b[2;5Hx\x1b[17;40H\x1b[?25h"},
      {"a short unchanged gap is rewritten",
       [](ScreenBuffer& s) { put(s, 5, 10, "A"), put(s, 5, 11, "b"), put(s, 5, 12, "C"), cursorAt(s, 5, 13); },
       "\x1b[?25l\x1b[5;10HAbC\x1b[?25h"},
      {"short steps back, a long gap stepped over",
       [](ScreenBuffer& s) { put(s, 5, 10, "X"), put(s, 5, 20, "Y"), cursorAt(s, 5, 21); },
       "\b\b\bX\x1b[9CY"},
      {"column 80, then the next row",
       [](ScreenBuffer& s) { put(s, 6, 80, "║"), put(s, 7, 1, "║"), cursorAt(s, 7, 2); },
       "\x1b[?25l\x1b[6;80H\xe2\x95\x91\x1b[7H\xe2\x95\x91\x1b[?25h"},
      {"a cursor waiting past column 80 shows in column 80",
       [](ScreenBuffer& s) { put(s, 9, 79, "ab"), cursorAt(s, 9, 81); },
       "\x1b[?25l\x1b[9;79Hab\x1b[9;80H\x1b[?25h"},
      {"the last cell of row 25", [](ScreenBuffer& s) { put(s, 25, 80, "z"), cursorAt(s, 1, 1); },
       "\x1b[?25l\x1b[25;80Hz\x1b[H\x1b[?25h"},
  };

  ScreenRenderer renderer;
  ScreenBuffer s = menuScreen();
  testing::VtModel vt = terminal();
  vt.apply(renderer.frame(s, true));
  for (const Step& step : steps) {
    step.edit(s);
    const std::string bytes = renderer.frame(s, true);
    EXPECT_EQ(bytes, step.bytes) << step.what;
    vt.apply(bytes);
    expectShows(vt, s);
  }
}

TEST(ScreenRenderer, InvalidateRedrawsEverythingOnAClearedTerminal) {
  ScreenRenderer renderer;
  const ScreenBuffer s = menuScreen();
  testing::VtModel vt = terminal(30, 100);
  vt.apply(renderer.frame(s, true));
  vt.apply("\x1b[3;3Hstale cells of a resize");  // what the terminal did on its own

  renderer.invalidate();
  vt.apply(renderer.frame(s, true));
  expectShows(vt, s);
  EXPECT_EQ(vt.rowText(3), std::string(100, ' '));
}

// Many random edits in a row: after every frame the terminal shows exactly the screen, on a
// larger window nothing appears outside the 80 x 25 cells, and a frame is empty exactly when
// neither a cell nor the cursor changed.
TEST(ScreenRenderer, RandomEditsAlwaysLeaveTheTerminalShowingTheScreen) {
  std::uint32_t seed = 2024;
  auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  const char* const glyphs[] = {" ", "a", "7", "─", "│", "┼", "≤", "\\", "═", "?"};

  ScreenRenderer renderer;
  ScreenBuffer s;
  testing::VtModel vt = terminal(27, 90);
  bool visible = true;
  for (int round = 0; round < 3000; ++round) {
    const ScreenBuffer before = s;
    const bool wasVisible = visible;
    switch (next(6)) {
      case 0:  // one cell
        put(s, 1 + next(25), 1 + next(80), glyphs[next(10)]);
        break;
      case 1: {  // a run along a row
        const int row = 1 + next(25);
        for (int c = 1 + next(80), n = next(30); n > 0 && c <= 80; --n, ++c) {
          put(s, row, c, glyphs[next(10)]);
        }
        break;
      }
      case 2:  // a scroll of rows 1 to 24
        for (int r = 1; r < 24; ++r) s.cells[r - 1] = s.cells[r];
        s.cells[23].fill(' ');
        break;
      case 3:
        if (next(10) == 0) s.clear();
        break;
      case 4:
        visible = next(2) == 0;
        break;
      default:
        break;
    }
    cursorAt(s, 1 + next(25), 1 + next(81));
    if (next(50) == 0) renderer.invalidate();

    const std::string bytes = renderer.frame(s, visible);
    vt.apply(bytes);
    expectShows(vt, s);
    EXPECT_EQ(vt.cursorVisible(), visible);
    for (int r = 1; r <= 27; ++r) {
      const std::string outside = r <= 25 ? vt.rowText(r).substr(s.rowText(r).size()) : vt.rowText(r);
      ASSERT_EQ(outside.find_first_not_of(' '), std::string::npos) << "row " << r;
    }
    const bool changed = before.cells != s.cells || before.cursorRow != s.cursorRow ||
                         std::min(before.cursorColumn, 80) != std::min(s.cursorColumn, 80) ||
                         wasVisible != visible;
    if (!changed && !bytes.empty()) {
      // Only an invalidated renderer may write an unchanged screen again.
      EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos) << "round " << round;
    }
    if (changed) {
      EXPECT_FALSE(bytes.empty()) << "round " << round;
    }
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace quorvel
