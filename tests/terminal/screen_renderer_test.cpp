// The renderer's frames: only what changed, cells or erases, whichever is shorter; one string
// per frame, the cursor at its place, nothing at all when nothing changed. A terminal model
// checks what the bytes show; an exhaustive search checks that no shorter frame exists.

#include "terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "terminal/control_sequences.h"
#include "terminal/sample_screen.h"
#include "terminal/shortest_frame.h"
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
  EXPECT_TRUE(frame.rfind("\x1b[?25l\x1b[H\x1b[J", 0) == 0 || frame.rfind("\x1b[?25l\x1b[2J", 0) == 0)
      << "cursor hidden, then the whole display erased";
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
      {"one jump, then writing at the cursor: nothing to hide",
       [](ScreenBuffer& s) { put(s, 5, 10, "A"), put(s, 5, 11, "b"), put(s, 5, 12, "C"), cursorAt(s, 5, 13); },
       "\x1b[5;10HAbC"},
      {"short steps back, a long gap stepped over",
       [](ScreenBuffer& s) { put(s, 5, 10, "X"), put(s, 5, 20, "Y"), cursorAt(s, 5, 21); },
       "\b\b\bX\x1b[9CY"},
      {"column 80, then the next row",
       [](ScreenBuffer& s) { put(s, 6, 80, "║"), put(s, 7, 1, "║"), cursorAt(s, 7, 2); },
       "\x1b[?25l\x1b[6;80H\xe2\x95\x91\x1b[7H\xe2\x95\x91\x1b[?25h"},
      {"a cursor waiting past column 80 shows in column 80",
       [](ScreenBuffer& s) { put(s, 9, 79, "ab"), cursorAt(s, 9, 81); },
       "\x1b[9;79Hab\x1b[9;80H"},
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

// Each step starts from the menu screen: blanking goes by erase where that is shorter and by
// written blanks where those are.
TEST(ScreenRenderer, ErasesWhereTheyAreShorterThanBlanks) {
  struct Step {
    const char* what;
    void (*edit)(ScreenBuffer&);
    std::string bytes;
  };
  const Step steps[] = {
      {"a long line cut short: erase to the end of the row (EL)",
       [](ScreenBuffer& s) { put(s, 8, 21, std::string(37, ' ')), cursorAt(s, 8, 21); },
       "\x1b[8;21H\x1b[K"},
      {"a word blanked inside a row: erase cells (ECH)",
       [](ScreenBuffer& s) { put(s, 8, 24, "      "), cursorAt(s, 8, 24); }, "\x1b[8;24H\x1b[6X"},
      {"one cell blanked: a written blank",
       [](ScreenBuffer& s) { put(s, 8, 22, " "), cursorAt(s, 8, 23); }, "\x1b[8;22H "},
      {"words replaced by blanks and a letter beyond: the erase starts where a jump is short",
       [](ScreenBuffer& s) { put(s, 8, 15, "           X"), cursorAt(s, 8, 27); },
       "\x1b[8H\x1b[25X\x1b[25CX"},
      {"everything from a cell on erased: erase below (ED)",
       [](ScreenBuffer& s) {
         put(s, 8, 15, std::string(43, ' ')), put(s, 17, 20, std::string(34, ' ')), cursorAt(s, 8, 15);
       },
       "\x1b[8;15H\x1b[J"},
      {"the whole screen cleared, cursor home", [](ScreenBuffer& s) { s.clear(); }, "\x1b[H\x1b[J"},
      {"the cursor's own row erased, then a line below it: no travel, nothing hidden",
       [](ScreenBuffer& s) {
         put(s, 17, 20, std::string(34, ' ')), put(s, 19, 1, "Redo from start"), cursorAt(s, 19, 16);
       },
       "\x1b[17H\x1b[K\x1b[19HRedo from start"},
      {"a new screen whose top row starts alike",
       [](ScreenBuffer& s) { s.clear(), put(s, 1, 1, "╔══ Other"), cursorAt(s, 1, 10); },
       "\x1b[1;4H\x1b[J Other"},
  };
  for (const Step& step : steps) {
    ScreenRenderer renderer;
    ScreenBuffer s = menuScreen();
    testing::VtModel vt = terminal();
    vt.apply(renderer.frame(s, true));
    step.edit(s);
    const std::string bytes = renderer.frame(s, true);
    EXPECT_EQ(bytes, step.bytes) << step.what;
    vt.apply(bytes);
    expectShows(vt, s);
  }
}

// What a renderer that only writes cells sends (the bound every frame stays within): a jump
// or the shortest step to each changed cell, the cell, the cursor to its place; the cursor
// hidden whenever it jumps. An unknown terminal is erased whole first.
std::string cellWriteFrame(const ScreenBuffer* before, int row, int col, bool shown,
                           const ScreenBuffer& next, bool visible) {
  ScreenBuffer held;
  if (before != nullptr) held = *before;
  std::string body;
  bool jumped = false;
  if (before == nullptr) body += "\x1b[H\x1b[2J", row = col = 1, jumped = true;
  auto moveTo = [&](int r, int c) {
    if (row == r && col == c) return;
    std::string best = seq::jump(r, c);
    bool isJump = true;
    if (row == r && col != 0) {
      std::string step;
      if (c > col) {
        step = seq::step(c - col, 'C');
        std::string rewrite;
        for (int k = col; k < c; ++k) appendUtf8(rewrite, held.at(r, k));
        if (rewrite.size() < step.size()) step = rewrite;
      } else {
        step = c - col >= -3 ? std::string(static_cast<std::size_t>(col - c), '\b') : seq::step(col - c, 'D');
      }
      if (step.size() <= best.size()) best = step, isJump = false;
    }
    body += best;
    jumped = jumped || isJump;
    row = r, col = c;
  };
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      if (next.at(r, c) == held.at(r, c)) continue;
      moveTo(r, c);
      appendUtf8(body, next.at(r, c));
      held.cells[r - 1][c - 1] = next.at(r, c);
      col = c == kScreenColumns ? 0 : c + 1;
      if (col == 0) row = 0;
    }
  }
  moveTo(next.cursorRow, std::min(next.cursorColumn, kScreenColumns));
  if (body.empty() && shown == visible) return {};
  const bool hide = shown && (jumped || !visible);
  return (hide ? std::string(seq::kHideCursor) : "") + body +
         (visible && (hide || !shown) ? std::string(seq::kShowCursor) : "");
}

// A random screen of text: framed rows, menu-like lines of words at random places, drawings.
ScreenBuffer randomScreen(const std::function<int(int)>& next, int lines) {
  static const char* const kWords[] = {"Select", "a", "value", "for", "C", "in", "uF", "?", "║",
                                       "─┬─", "≤", "1.13", "K", "\\", "═══", "Redo from start"};
  ScreenBuffer s;
  for (int i = 0; i < lines; ++i) {
    const int row = 1 + next(kScreenRows);
    int col = 1 + next(60);
    for (int words = 1 + next(8); words > 0 && col < kScreenColumns; --words) {
      std::string word = kWords[next(16)];
      word = word.substr(0, std::min<std::size_t>(word.size(), static_cast<std::size_t>(kScreenColumns - col + 1)));
      put(s, row, col, word);
      col += static_cast<int>(utf8ToCp437(word).size()) + 1 + next(3);
    }
  }
  cursorAt(s, 1 + next(kScreenRows), 1 + next(kScreenColumns + 1));
  return s;
}

// Random pairs of screens: after the second frame the terminal shows exactly the second screen
// and its cursor; no frame is longer than the frame of cell writes, and none is longer than
// the shortest frame the exhaustive search finds.
TEST(ScreenRenderer, RandomPairsOfScreensTakeTheShortestFrame) {
  std::uint32_t seed = 11;
  const std::function<int(int)> next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  long renderedBytes = 0;
  long cellWriteBytes = 0;
  for (int round = 0; round < 60; ++round) {
    const ScreenBuffer first = randomScreen(next, 4 + next(20));
    ScreenBuffer second = first;
    const int kind = round % 4;
    if (kind == 0) {  // random edits
      for (int n = 1 + next(6); n > 0; --n) {
        put(second, 1 + next(25), 1 + next(80), std::string(1, "ab ?7 "[next(6)]));
      }
      cursorAt(second, 1 + next(25), 1 + next(81));
    } else if (kind == 1) {  // long lines replaced by short ones, some rows emptied
      for (int r = 1; r <= kScreenRows; ++r) {
        const int keep = next(3) == 0 ? 0 : next(kScreenColumns);
        std::fill(second.cells[r - 1].begin() + keep, second.cells[r - 1].end(), ' ');
      }
      cursorAt(second, 1 + next(25), 1 + next(81));
    } else if (kind == 2) {  // a whole new screen
      second = randomScreen(next, 4 + next(20));
    } else {  // the top kept, everything below a row gone
      for (int r = 2 + next(23); r <= kScreenRows; ++r) second.cells[r - 1].fill(' ');
      cursorAt(second, 1 + next(25), 1 + next(81));
    }
    const bool visibleFirst = next(3) != 0;
    const bool visibleSecond = next(3) != 0;

    ScreenRenderer renderer;
    testing::VtModel vt = terminal(26, 84);
    vt.apply(renderer.frame(first, visibleFirst));
    const std::string bytes = renderer.frame(second, visibleSecond);
    vt.apply(bytes);
    expectShows(vt, second);
    EXPECT_EQ(vt.cursorVisible(), visibleSecond);
    for (int r = 1; r <= 26; ++r) {
      const std::string outside = r <= 25 ? vt.rowText(r).substr(second.rowText(r).size()) : vt.rowText(r);
      ASSERT_EQ(outside.find_first_not_of(' '), std::string::npos) << "row " << r;
    }

    const int row = first.cursorRow;
    const int col = std::min(first.cursorColumn, kScreenColumns);
    const std::string cells = cellWriteFrame(&first, row, col, visibleFirst, second, visibleSecond);
    EXPECT_LE(bytes.size(), cells.size()) << "round " << round;
    EXPECT_EQ(static_cast<int>(bytes.size()),
              testing::ShortestFrame::length(&first, row, col, visibleFirst, second, visibleSecond))
        << "round " << round;
    renderedBytes += static_cast<long>(bytes.size());
    cellWriteBytes += static_cast<long>(cells.size());
    if (HasFailure()) break;
  }
  EXPECT_LT(renderedBytes * 10, cellWriteBytes * 9) << "erases save more than a tenth over the pairs";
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

  // The cursor hidden behind the renderer's back (as the window-size notice does), then a
  // screen that needs no travel: the frame after an invalidation still shows the cursor.
  vt.apply("\x1b[?25l");
  renderer.invalidate();
  ScreenBuffer one;
  put(one, 1, 1, "x");
  cursorAt(one, 1, 2);
  vt.apply(renderer.frame(one, true));
  expectShows(vt, one);
  EXPECT_TRUE(vt.cursorVisible());
}

// Many random edits in a row: after every frame the terminal shows exactly the screen, on a
// larger window nothing appears outside the 80 x 25 cells, no frame is longer than the frame
// of cell writes, and a frame is empty exactly when neither a cell nor the cursor changed.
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
    const bool invalidated = next(50) == 0;
    if (invalidated) renderer.invalidate();
    const ScreenBuffer shownBefore = renderer.shown();

    const std::string bytes = renderer.frame(s, visible);
    vt.apply(bytes);
    expectShows(vt, s);
    if (!invalidated && round > 0) {
      EXPECT_LE(bytes.size(), cellWriteFrame(&shownBefore, shownBefore.cursorRow,
                                             shownBefore.cursorColumn, wasVisible, s, visible)
                                  .size())
          << "round " << round;
    }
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
