#include "terminal/screen_renderer.h"

#include <algorithm>
#include <array>

#include "console/cp437.h"
#include "terminal/control_sequences.h"

namespace quorvel {

namespace {

constexpr int kRows = kScreenRows;
constexpr int kNone = RowPlanner::kNoPlan;
// The ways a frame treats the screen as a whole: rows as the terminal shows them (kKeep),
// ED in row k (1 to 25) and every row below erased, or ED 2 before anything (kEraseAll).
constexpr int kKeep = 0;
constexpr int kEraseAll = kRows + 1;
constexpr int kCursorPair = static_cast<int>(seq::kHideCursor.size() + seq::kShowCursor.size());

enum Variant { AsShown, ErasingBelow, Erased };

// The code that shows the same glyph (every code shown as a blank becomes 32).
std::uint8_t shownCode(std::uint8_t code) {
  return kUtf8Glyphs[code].size == 1 && kUtf8Glyphs[code].bytes[0] == ' ' ? 32 : code;
}

}  // namespace

std::string ScreenRenderer::frame(const ScreenBuffer& next, bool cursorVisible) {
  std::array<RowCells, kRows> after;
  std::array<bool, kRows + 1> changed{};  // 1-based rows
  std::array<bool, kRows + 1> showsSomething{};
  std::array<int, kRows + 1> contentBytes{};
  static const RowCells kUnknown{};  // code 0: never a shown code, so every cell is wrong
  RowCells blankRow;
  blankRow.fill(32);
  for (int r = 1; r <= kRows; ++r) {
    RowCells& row = after[static_cast<std::size_t>(r - 1)];
    for (int c = 0; c < kScreenColumns; ++c) {
      const std::uint8_t code =
          shownCode(next.cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]);
      row[static_cast<std::size_t>(c)] = code;
      if (code != 32) {
        showsSomething[r] = true;
        contentBytes[r] += kUtf8Glyphs[code].size;
      }
    }
    changed[r] = !valid_ || row != shown_.cells[static_cast<std::size_t>(r - 1)];
  }
  const int finalRow = std::clamp(next.cursorRow, 1, kRows);
  const int finalColumn = std::clamp(next.cursorColumn, 1, kScreenColumns);
  const bool known = valid_ && cursorRow_ > 0;
  const int startRow = known ? cursorRow_ : 0;
  const int startColumn = known ? cursorColumn_ : 0;

  auto before = [&](int r, int variant) -> const RowCells* {
    if (variant == Erased) return &blankRow;
    return valid_ ? &shown_.cells[static_cast<std::size_t>(r - 1)] : &kUnknown;
  };
  auto variantOf = [](int r, int whole) {
    if (whole == kKeep) return AsShown;
    if (whole == kEraseAll) return Erased;
    return r < whole ? AsShown : r == whole ? ErasingBelow : Erased;
  };
  auto visited = [&](int r, int whole) {
    switch (variantOf(r, whole)) {
      case AsShown:
        return changed[r];
      case ErasingBelow:
        return true;
      case Erased:
        return showsSomething[r];
    }
    return true;
  };
  auto task = [&](int r, int variant, bool fromCursor, bool toCursor) {
    RowTask t;
    t.row = r;
    t.before = before(r, variant);
    t.after = &after[static_cast<std::size_t>(r - 1)];
    t.fromColumn = fromCursor ? startColumn : 0;
    t.toColumn = toCursor ? finalColumn : 0;
    t.eraseBelow = variant == ErasingBelow;
    return t;
  };
  // Row costs, each worked out once: [row][variant][from the cursor][to the cursor].
  std::array<std::array<std::array<std::array<int, 2>, 2>, 3>, kRows + 1> cache;
  for (auto& a : cache)
    for (auto& b : a)
      for (auto& c : b) c.fill(-1);
  auto cost = [&](int r, int variant, bool fromCursor, bool toCursor) {
    int& slot =
        cache[static_cast<std::size_t>(r)][static_cast<std::size_t>(variant)][fromCursor][toCursor];
    if (slot < 0) slot = planner_.plan(task(r, variant, fromCursor, toCursor));
    return slot;
  };

  // Visibility: a hide at the start when the cursor goes, a show at the end when it comes;
  // when it is visible before and after, a hide and show pair only for a frame that travels:
  // one that would show the cursor on a row other than its own and the final one, or back on
  // its own row after it left it.
  // With the terminal's state unknown, the cursor may be either: it is hidden when it must
  // not show, and shown at the end when it must.
  const int half = kCursorPair / 2;
  const bool shownBefore = cursorShown_ || !valid_;
  const bool showAnyway = cursorVisible && (!cursorShown_ || !valid_);
  const int visibilityBytes = (shownBefore && !cursorVisible ? half : 0) + (showAnyway ? half : 0);
  const int travelBytes = shownBefore && cursorVisible ? (showAnyway ? half : kCursorPair) : 0;

  // One way of making the frame: the whole-screen choice, the cursor's row first, the final
  // row last (so that the cursor ends there without a jump), or a single row.
  struct Way {
    int whole = kKeep;
    bool cursorRowFirst = false;
    bool finalRowLast = false;
    bool travels = true;
    int bytes = kNone;
  };
  Way best;
  auto consider = [&](const Way& way, int bodyBytes) {
    if (bodyBytes >= kNone) return;
    Way w = way;
    w.bytes = bodyBytes + visibilityBytes + (w.travels ? travelBytes : 0);
    if (w.bytes < best.bytes) best = w;
  };
  auto evaluate = [&](int whole) {
    const int startBytes = whole == kEraseAll ? static_cast<int>(seq::kEraseDisplay.size()) : 0;
    int count = 0;
    int base = 0;
    for (int r = 1; r <= kRows; ++r) {
      if (!visited(r, whole)) continue;
      ++count;
      base += cost(r, variantOf(r, whole), false, false);
    }
    if (base >= kNone) return;
    const bool startIn = startRow > 0 && visited(startRow, whole) &&
                         (whole == kKeep || whole == kEraseAll || startRow <= whole);
    // The row that erases below comes before every row below it, so it can be last only
    // when none of those shows anything.
    bool belowShows = false;
    for (int r = whole + 1; whole != kEraseAll && r <= kRows; ++r)
      belowShows = belowShows || showsSomething[r];
    const bool finalIn = visited(finalRow, whole) && !(whole == finalRow && belowShows);
    if (count == 0) {
      // Only the cursor moves (if at all): from its row, or by a jump.
      const int move = startRow == finalRow ? cost(finalRow, variantOf(finalRow, whole), true, true)
                                            : seq::jumpLength(finalRow, finalColumn);
      consider(Way{whole, false, false, false, 0}, startBytes + move);
      return;
    }
    const int jump = seq::jumpLength(finalRow, finalColumn);
    const int vs = startIn ? variantOf(startRow, whole) : AsShown;
    const int vf = finalIn ? variantOf(finalRow, whole) : AsShown;
    // The rows the cursor stands on, in order: its own, the rows visited, the final one. It
    // is seen travelling when that goes anywhere but from its own row to the final one.
    auto travels = [&](bool cursorRowFirst, bool finalRowLast) {
      int groups = 1;
      int at = startRow;  // 0 when unknown: a row of its own
      auto stand = [&](int r) {
        if (r != at) ++groups, at = r;
      };
      if (cursorRowFirst) stand(startRow);
      for (int r = 1; r <= kRows; ++r) {
        if (!visited(r, whole)) continue;
        if ((cursorRowFirst && r == startRow) || (finalRowLast && r == finalRow)) continue;
        stand(r);
      }
      stand(finalRow);
      return groups > 2;
    };
    consider(Way{whole, false, false, travels(false, false), 0}, startBytes + base + jump);
    if (startIn) {
      consider(Way{whole, true, false, travels(true, false), 0},
               startBytes + base - cost(startRow, vs, false, false) +
                   cost(startRow, vs, true, false) + jump);
    }
    if (finalIn) {
      consider(
          Way{whole, false, true, travels(false, true), 0},
          startBytes + base - cost(finalRow, vf, false, false) + cost(finalRow, vf, false, true));
    }
    if (startIn && finalIn && startRow != finalRow) {
      consider(Way{whole, true, true, travels(true, true), 0},
               startBytes + base - cost(startRow, vs, false, false) +
                   cost(startRow, vs, true, false) - cost(finalRow, vf, false, false) +
                   cost(finalRow, vf, false, true));
    }
    if (startIn && startRow == finalRow && count == 1) {
      consider(Way{whole, true, true, false, 0}, startBytes + cost(startRow, vs, true, true));
    }
  };

  // The screen as it is first (the usual case: a few cells change); then the erases, each only
  // when a bound on its bytes leaves it a chance: the rows above it as costed, at least a jump
  // and the glyphs for every row below that shows something, and the erase itself.
  if (valid_) evaluate(kKeep);
  auto lowerBound = [&](int whole) {
    int bound = visibilityBytes + (whole == kEraseAll ? 4 : 3);
    for (int r = 1; r <= kRows; ++r) {
      if (r == startRow || r == finalRow) continue;
      const int variant = variantOf(r, whole);
      if (variant == AsShown && changed[r]) bound += cost(r, AsShown, false, false);
      if (variant == Erased && showsSomething[r]) bound += seq::jumpLength(r, 1) + contentBytes[r];
    }
    return bound;
  };
  for (int whole = 1; whole <= kEraseAll; ++whole) {
    // With the terminal's cells unknown, only erasing from the top left leaves nothing stale,
    // also outside the 80 x 25 cells of a larger window.
    if (!valid_ && whole != 1 && whole != kEraseAll) continue;
    if (lowerBound(whole) >= best.bytes) continue;
    evaluate(whole);
  }

  // Write the chosen way out.
  std::string out;
  const bool hide = shownBefore && (!cursorVisible || best.travels);
  if (hide) out += seq::kHideCursor;
  const std::size_t bodyStart = out.size();
  if (best.whole == kEraseAll) out += seq::kEraseDisplay;
  auto plan = [&](int r, bool fromCursor, bool toCursor) {
    planner_.plan(task(r, variantOf(r, best.whole), fromCursor, toCursor), &out);
  };
  bool any = false;
  for (int r = 1; r <= kRows; ++r) any = any || visited(r, best.whole);
  if (!any) {
    if (startRow == finalRow) {
      plan(finalRow, true, true);
    } else {
      out += seq::jump(finalRow, finalColumn);
    }
  } else if (best.cursorRowFirst && best.finalRowLast && startRow == finalRow) {
    plan(startRow, true, true);
  } else {
    if (best.cursorRowFirst) plan(startRow, true, false);
    for (int r = 1; r <= kRows; ++r) {
      if (!visited(r, best.whole)) continue;
      if ((best.cursorRowFirst && r == startRow) || (best.finalRowLast && r == finalRow)) continue;
      plan(r, false, false);
    }
    if (best.finalRowLast) {
      plan(finalRow, false, true);
    } else {
      out += seq::jump(finalRow, finalColumn);
    }
  }
  const bool bodyEmpty = out.size() == bodyStart;
  const bool show = cursorVisible && (hide || showAnyway);
  if (show) out += seq::kShowCursor;

  for (int r = 1; r <= kRows; ++r)
    shown_.cells[static_cast<std::size_t>(r - 1)] = after[static_cast<std::size_t>(r - 1)];
  shown_.cursorRow = finalRow;
  shown_.cursorColumn = finalColumn;
  valid_ = true;
  cursorRow_ = finalRow;
  cursorColumn_ = finalColumn;
  cursorShown_ = cursorVisible;
  if (bodyEmpty && !hide && !show) return {};
  return out;
}

}  // namespace quorvel
