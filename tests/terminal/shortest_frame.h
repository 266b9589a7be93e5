#pragma once
// The length of the shortest frame that takes a terminal from one 80 x 25 screen to another,
// found by exhaustive search, for the renderer tests and the output benchmark.
//
// A frame may use exactly the renderer's sequences: cell writes, CUP, CUF, CUB, backspace,
// ECH n, EL, ED (from the cursor) and ED 2, and the cursor hide/show pair. Its plans: ED 2
// first or not; each row that must change visited once, left to right, entered by a jump or,
// for the cursor's own row, from the cursor; an ED in any row at any column, every row below
// it visited after it; the cursor's final row last or a final jump. Within a row every choice
// is tried: each ECH count from every column, EL, every step or jump to every column the
// cursor may pass, every rewrite. The cursor costs a hide/show pair when it stays visible and
// the frame takes it anywhere but along its own row and then the final one. The search knows nothing of the renderer's shortcuts, so a
// renderer frame longer than this is a renderer that missed a shorter way.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/cp437.h"
#include "console/screen_buffer.h"
#include "terminal/control_sequences.h"

namespace quorvel::testing {

class ShortestFrame {
 public:
  static constexpr int kNone = 1 << 28;
  using Row = std::array<std::uint8_t, kScreenColumns>;

  // `before` is what the terminal shows (nullptr: unknown, as after a resize, its cursor's
  // place and visibility too), its cursor at (row, col) shown or not; `after` the screen
  // wanted, its cursor visible or not.
  static int length(const ScreenBuffer* before, int row, int col, bool shown,
                    const ScreenBuffer& after, bool visible) {
    ShortestFrame s;
    return s.solve(before, row, col, shown, after, visible);
  }

 private:
  static constexpr int N = kScreenColumns;
  static constexpr std::uint8_t kBlank = 32;

  static std::uint8_t shownCode(std::uint8_t code) {
    return kUtf8Glyphs[code].size == 1 && kUtf8Glyphs[code].bytes[0] == ' ' ? kBlank : code;
  }

  // Least bytes to move within row r from column index `from` (N: after writing column 80,
  // unknown) to `to`, the cells between showing `after` already.
  static int move(int r, int from, int to, const Row& after) {
    if (from == to) return 0;
    int best = seq::jumpLength(r, to + 1);
    if (from == N) return best;
    const int n = std::abs(to - from);
    best = std::min(best, seq::stepLength(n));
    if (to < from) return std::min(best, n);
    int rewrite = 0;
    for (int c = from; c < to; ++c) rewrite += kUtf8Glyphs[after[c]].size;
    return std::min(best, rewrite);
  }

  // One row: dist over (column, reach of the erases so far, erased below), all transitions.
  static int row(int r, const Row& before, const Row& after, int from, int to, bool needBelow) {
    static thread_local std::vector<int> dist;
    dist.assign(2 * (N + 1) * (N + 1), kNone);
    auto at = [](int c, int reach, int below) -> std::size_t {
      return static_cast<std::size_t>((below * (N + 1) + c) * (N + 1) + reach);
    };
    auto relax = [&](int c, int reach, int below, int cost) {
      int& d = dist[at(c, reach, below)];
      d = std::min(d, cost);
    };
    auto shows = [&](int c, int reach) { return c < reach ? kBlank : before[c]; };
    for (int c = 0; c < N; ++c) {
      relax(c, c, 0,
            std::min(seq::jumpLength(r, c + 1), from >= 0 ? move(r, from, c, after) : kNone));
      if (before[c] != after[c]) break;
    }
    int best = kNone;
    for (int c = 0; c <= N; ++c) {
      for (int below = 0; below <= 1; ++below) {
        // ECH n from this column, every n: the cheapest state with a smaller reach, plus the
        // count's bytes (a sweep over the reach instead of a loop over n for each state).
        int cheapestBefore = kNone;
        for (int reach = c; reach <= N; ++reach) {
          int& here = dist[at(c, reach, below)];
          if (c < N && reach > c && cheapestBefore < kNone) {
            here = std::min(here, cheapestBefore + seq::stepLength(reach - c));
          }
          cheapestBefore = std::min(cheapestBefore, here);
          const int d = here;
          if (d >= kNone) continue;
          bool done = true;
          for (int j = c; j < N && done; ++j) done = shows(j, reach) == after[j];
          if (done && below == (needBelow ? 1 : 0)) {
            best = std::min(best, d + (to >= 0 ? move(r, c, to, after) : 0));
          }
          if (c == N) continue;
          relax(c + 1, c + 1 == N ? N : std::max(reach, c + 1), below,
                d + kUtf8Glyphs[after[c]].size);
          relax(c, N, below, d + 3);                       // EL
          if (needBelow && !below) relax(c, N, 1, d + 3);  // ED
          for (int t = c + 1; t < N && shows(t - 1, reach) == after[t - 1]; ++t) {
            relax(t, std::max(reach, t), below,
                  d + std::min(seq::stepLength(t - c), seq::jumpLength(r, t + 1)));
          }
        }
      }
    }
    return best;
  }

  // Row costs: [row][as shown, erasing below, erased][from the cursor][to the cursor].
  std::array<std::array<std::array<std::array<int, 2>, 2>, 3>, kScreenRows + 1> cache_;

  int solve(const ScreenBuffer* before, int sr, int sc, bool shown, const ScreenBuffer& next,
            bool visible) {
    constexpr int R = kScreenRows;
    std::array<Row, R + 1> after{}, old{};
    Row blank;
    blank.fill(kBlank);
    for (int r = 1; r <= R; ++r) {
      for (int c = 0; c < N; ++c) {
        after[r][c] = shownCode(next.cells[r - 1][c]);
        old[r][c] = before ? shownCode(before->cells[r - 1][c]) : 0;
      }
    }
    if (before == nullptr) sr = sc = 0;
    const int fr = std::clamp(next.cursorRow, 1, R);
    const int fc = std::clamp(next.cursorColumn, 1, N);
    // An unknown terminal may show its cursor or not: hidden if it must not show, shown at the
    // end if it must.
    const int pair = static_cast<int>(seq::kHideCursor.size() + seq::kShowCursor.size());
    const bool shownBefore = shown || before == nullptr;
    const bool showAnyway = visible && (!shown || before == nullptr);
    const int visibility = (shownBefore && !visible ? pair / 2 : 0) + (showAnyway ? pair / 2 : 0);
    const int travel = shownBefore && visible ? (showAnyway ? pair / 2 : pair) : 0;
    for (auto& a : cache_)
      for (auto& b : a)
        for (auto& c : b) c.fill(-1);
    int best = kNone;
    for (int whole = 0; whole <= R + 1; ++whole) {  // 0: no erase; k: ED in row k; R + 1: ED 2
      if (before == nullptr && whole != 1 && whole != R + 1) continue;
      auto erased = [&](int r) {
        return whole == R + 1 || (whole >= 1 && whole <= R && r > whole);
      };
      auto rowCost = [&](int r, bool fromCursor, bool toCursor) {
        const int variant = r == whole ? 1 : erased(r) ? 2 : 0;
        int& slot = cache_[r][variant][fromCursor][toCursor];
        if (slot < 0) {
          slot = row(r, erased(r) ? blank : old[r], after[r], fromCursor ? sc - 1 : -1,
                     toCursor ? fc - 1 : -1, r == whole);
        }
        return slot;
      };
      std::vector<int> visitedRows;
      for (int r = 1; r <= R; ++r) {
        if (r == whole || (erased(r) ? after[r] != blank : after[r] != old[r]))
          visitedRows.push_back(r);
      }
      const int start = whole == R + 1 ? 4 : 0;
      bool belowShows = false;
      for (int r = whole + 1; whole >= 1 && whole <= R && r <= R; ++r)
        belowShows = belowShows || after[r] != blank;
      auto take = [&](int bytes, bool travels) {
        if (bytes >= kNone) return;
        best =
            std::min(best, start + bytes + visibility + (travels ? travel : 0));
      };
      if (visitedRows.empty()) {
        take(sr == fr ? rowCost(fr, true, true) : seq::jumpLength(fr, fc), false);
        continue;
      }
      const bool startIn = sr > 0 && std::count(visitedRows.begin(), visitedRows.end(), sr) &&
                           (whole == 0 || whole == R + 1 || sr <= whole);
      const bool finalIn =
          std::count(visitedRows.begin(), visitedRows.end(), fr) && !(fr == whole && belowShows);
      for (int first : {0, startIn ? sr : 0}) {
        for (int last : {0, finalIn ? fr : 0}) {
          if (first != 0 && first == last && visitedRows.size() != 1) continue;
          int bytes = 0;
          for (int r : visitedRows) {
            const int c = rowCost(r, r == first, r == last);
            bytes = c >= kNone ? kNone : std::min(kNone, bytes + c);
          }
          if (first != 0 && first == last) bytes = rowCost(first, true, true);
          if (last == 0) bytes += seq::jumpLength(fr, fc);
          // The rows the cursor stands on in turn: more than its own and then the final one
          // is travelling.
          std::vector<int> path{sr};
          if (first != 0) path.push_back(first);
          for (int r : visitedRows) {
            if (r != first && r != last) path.push_back(r);
          }
          path.push_back(fr);
          path.erase(std::unique(path.begin(), path.end()), path.end());
          take(bytes, path.size() > 2);
        }
      }
    }
    return best;
  }
};

}  // namespace quorvel::testing
