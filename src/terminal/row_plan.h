#pragma once
// The cheapest bytes that bring one row of the terminal from what it holds to what it should
// show, the cursor going once from left to right: each cell is written, stepped over (CUF, or
// written again as it is when that is shorter) or blanked by an erase (ECH n, EL, or ED, which
// also blanks every row below). An exact dynamic programme over (cursor column, how far an
// erase already reaches), so the choice between writing blanks and erasing is always the
// shorter one.

#include <array>
#include <cstdint>
#include <string>

#include "console/screen_buffer.h"

namespace quorvel {

// One row, as codes whose glyphs can be compared directly (every code shown as a blank is 32);
// code 0 in `before` stands for a cell whose contents are not known.
using RowCells = std::array<std::uint8_t, kScreenColumns>;

struct RowTask {
  int row = 1;  // 1 to 25
  const RowCells* before = nullptr;
  const RowCells* after = nullptr;
  int fromColumn = 0;  // 0: the row is entered by a jump; else the cursor stands in this column
  int toColumn = 0;    // 0: the cursor may stay anywhere; else it must end in this column
  bool eraseBelow = false;  // the row must erase to the end of the display (ED) on its way
};

class RowPlanner {
 public:
  static constexpr int kNoPlan = 1 << 28;

  // The least bytes for the task (kNoPlan if none), appended to `out` when it is given.
  int plan(const RowTask& task, std::string* out = nullptr);

 private:
  static constexpr int kColumns = kScreenColumns;
  static constexpr int kEnd = kColumns;  // column index past the row; as cursor: after column 80
  static constexpr int kStates = 2 * (kColumns + 1) * (kColumns + 1);

  enum class Op : std::uint8_t { Enter, Write, Step, EraseCells, EraseLine, EraseBelow };
  struct Node {
    int cost;
    std::int16_t previous;
    Op op;
  };

  static int index(int column, int reach, int erasedBelow) {
    return (erasedBelow * (kColumns + 1) + column) * (kColumns + 1) + reach;
  }
  void prepare(const RowTask& task);
  void relax(int column, int reach, int erasedBelow, int cost, int previous, Op op);
  // Bytes to take the cursor within the row from column index `from` (kEnd: after writing
  // column 80, a place some terminals differ on) to `to`, all cells between already right;
  // appended to `out` when given.
  int move(int from, int to, std::string* out) const;
  void emit(int last, std::string& out) const;

  RowTask task_;
  std::array<std::uint8_t, kColumns> before_{};
  std::array<std::uint8_t, kColumns> after_{};
  std::array<int, kColumns + 1> rewrite_{};          // bytes of after_[0, i)
  std::array<int, kColumns + 1> firstMismatch_{};    // first i' >= i where the cell is wrong
  std::array<int, kColumns + 1> firstShown_{};       // first i' >= i that is not blank after
  std::array<int, kColumns + 1> lastShownBefore_{};  // last i' < i not blank after, or -1
  std::array<int, kColumns> eraseEnds_{};            // ends (exclusive) of runs of cells to blank
  int eraseEndCount_ = 0;
  int lastNonBlankBefore_ = -1;  // last cell not blank now
  int lastShown_ = -1;           // last cell not blank after

  std::array<Node, kStates> nodes_{};
  std::array<std::uint32_t, kStates> stamp_{};
  std::uint32_t generation_ = 0;
};

}  // namespace quorvel
