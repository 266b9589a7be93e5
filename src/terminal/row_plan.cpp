#include "terminal/row_plan.h"

#include <algorithm>

#include "console/cp437.h"
#include "terminal/control_sequences.h"

namespace quorvel {

namespace {
constexpr std::uint8_t kBlank = 32;
}  // namespace

void RowPlanner::prepare(const RowTask& task) {
  task_ = task;
  before_ = *task.before;
  after_ = *task.after;
  rewrite_[0] = 0;
  for (int i = 0; i < kColumns; ++i) rewrite_[i + 1] = rewrite_[i] + kUtf8Glyphs[after_[i]].size;
  firstMismatch_[kEnd] = kEnd;
  firstShown_[kEnd] = kEnd;
  for (int i = kColumns - 1; i >= 0; --i) {
    firstMismatch_[i] = before_[i] != after_[i] ? i : firstMismatch_[i + 1];
    firstShown_[i] = after_[i] != kBlank ? i : firstShown_[i + 1];
  }
  lastShownBefore_[0] = -1;
  for (int i = 0; i < kColumns; ++i) {
    lastShownBefore_[i + 1] = after_[i] != kBlank ? i : lastShownBefore_[i];
  }
  lastShown_ = lastShownBefore_[kEnd];
  lastNonBlankBefore_ = -1;
  eraseEndCount_ = 0;
  for (int i = 0; i < kColumns; ++i) {
    const bool toBlank = before_[i] != kBlank && after_[i] == kBlank;
    if (before_[i] != kBlank) lastNonBlankBefore_ = i;
    const bool nextToBlank =
        i + 1 < kColumns && before_[i + 1] != kBlank && after_[i + 1] == kBlank;
    // An erase of n cells that ends inside such a run would do better to go on to its end:
    // one digit more at most, against a cell left to blank some other way.
    if (toBlank && !nextToBlank && i + 1 < kColumns) eraseEnds_[eraseEndCount_++] = i + 1;
  }
}

void RowPlanner::relax(int column, int reach, int erasedBelow, int cost, int previous, Op op) {
  const int i = index(column, reach, erasedBelow);
  if (stamp_[i] == generation_ && nodes_[i].cost <= cost) return;
  stamp_[i] = generation_;
  nodes_[i] = Node{cost, static_cast<std::int16_t>(previous), op};
}

int RowPlanner::move(int from, int to, std::string* out) const {
  if (from == to) return 0;
  const int row = task_.row;
  int best = seq::jumpLength(row, to + 1);
  enum { Jump, Back, StepBack, StepRight, Rewrite } how = Jump;
  if (from != kEnd) {
    const int n = std::abs(to - from);
    if (to < from) {
      if (n < best) best = n, how = Back;
      if (seq::stepLength(n) < best) best = seq::stepLength(n), how = StepBack;
    } else {
      if (seq::stepLength(n) < best) best = seq::stepLength(n), how = StepRight;
      const int rewrite = rewrite_[to] - rewrite_[from];
      if (rewrite < best) best = rewrite, how = Rewrite;
    }
  }
  if (out != nullptr) {
    switch (how) {
      case Jump:
        *out += seq::jump(row, to + 1);
        break;
      case Back:
        out->append(static_cast<std::size_t>(from - to), '\b');
        break;
      case StepBack:
        *out += seq::step(from - to, 'D');
        break;
      case StepRight:
        *out += seq::step(to - from, 'C');
        break;
      case Rewrite:
        for (int c = from; c < to; ++c) appendUtf8(*out, after_[c]);
        break;
    }
  }
  return best;
}

int RowPlanner::plan(const RowTask& task, std::string* out) {
  prepare(task);
  if (++generation_ == 0) {  // the stamps wrapped: forget them all
    stamp_.fill(0);
    generation_ = 1;
  }
  const int from = task.fromColumn > 0 ? task.fromColumn - 1 : -1;
  const int to = task.toColumn > 0 ? task.toColumn - 1 : -1;
  const int needBelow = task.eraseBelow ? 1 : 0;

  // Enter at any column up to the first wrong cell: by a jump, or from where the cursor stands.
  const int firstWrong = std::min(firstMismatch_[0], kColumns - 1);
  for (int c = 0; c <= firstWrong; ++c) {
    int cost = seq::jumpLength(task.row, c + 1);
    if (from >= 0) cost = std::min(cost, move(from, c, nullptr));
    relax(c, c, 0, cost, -1, Op::Enter);
  }

  int best = kNoPlan;
  int bestNode = -1;
  for (int c = 0; c <= kEnd; ++c) {
    for (int below = 0; below <= 1; ++below) {
      for (int reach = below ? kEnd : c; reach <= kEnd; ++reach) {
        const int self = index(c, reach, below);
        if (stamp_[self] != generation_) continue;
        const int cost = nodes_[self].cost;
        if (cost >= best) continue;
        // The first wrong cell from c on: within the erased reach, a cell that must show
        // something; beyond it, a cell that differs from what the terminal holds.
        int wrong = kEnd;
        if (c < kEnd) {
          const int shown = firstShown_[c];
          wrong = shown < reach ? shown : firstMismatch_[std::max(reach, c)];
        }
        if (wrong == kEnd && below == needBelow) {
          const int total = cost + (to >= 0 ? move(c, to, nullptr) : 0);
          if (total < best) best = total, bestNode = self;
        }
        if (c == kEnd) continue;  // after column 80 nothing more is done in this row

        // Write the cell (it may already be right: writing it again moves the cursor on).
        const int next = c + 1;
        relax(next, next == kEnd ? kEnd : std::max(reach, next), below,
              cost + kUtf8Glyphs[after_[c]].size, self, Op::Write);
        if (needBelow && !below) relax(c, kEnd, 1, cost + 3, self, Op::EraseBelow);
        if (reach < kEnd && lastNonBlankBefore_ >= std::max(c, reach)) {
          relax(c, kEnd, below, cost + 3, self, Op::EraseLine);
        }
        for (int k = 0; k < eraseEndCount_; ++k) {
          const int end = eraseEnds_[k];
          if (end <= reach || end <= c) continue;
          relax(c, end, below, cost + seq::stepLength(end - c), self, Op::EraseCells);
        }
        // Step right: to the wrong cell, or a little short of it to start an erase there
        // (a shorter count can save a digit).
        auto stepTo = [&](int target) {
          relax(target, reach > target ? reach : target, below, cost + seq::stepLength(target - c),
                self, Op::Step);
        };
        if (wrong < kEnd && wrong > c) {
          stepTo(wrong);
          const int blankFrom = std::max(c + 1, lastShownBefore_[wrong] + 1);
          if (c + 1 >= blankFrom && c + 1 < wrong) stepTo(c + 1);
          const int far = std::min(wrong - 1, c + 9);
          if (far >= blankFrom && far > c + 1) stepTo(far);
        } else if (wrong == kEnd && needBelow && !below && lastShown_ + 1 > c &&
                   lastShown_ + 1 < kEnd) {
          stepTo(lastShown_ + 1);  // to the end of what the row shows, to erase below there
        }
      }
    }
  }
  if (out != nullptr && bestNode >= 0) emit(bestNode, *out);
  return best;
}

void RowPlanner::emit(int last, std::string& out) const {
  int chain[4 * kColumns];  // each step moves the column or the reach on, or erases below
  int length = 0;
  for (int i = last; i >= 0; i = nodes_[i].previous) chain[length++] = i;
  auto columnOf = [](int i) { return (i / (kColumns + 1)) % (kColumns + 1); };
  auto reachOf = [](int i) { return i % (kColumns + 1); };
  const int from = task_.fromColumn > 0 ? task_.fromColumn - 1 : -1;
  for (int k = length - 1; k >= 0; --k) {
    const int i = chain[k];
    const int c = columnOf(i);
    const int previous = nodes_[i].previous;
    switch (nodes_[i].op) {
      case Op::Enter: {
        // The same choice as when the entry was costed: a jump unless a move is shorter.
        const int jump = seq::jumpLength(task_.row, c + 1);
        if (from >= 0 && move(from, c, nullptr) < jump) {
          move(from, c, &out);
        } else {
          out += seq::jump(task_.row, c + 1);
        }
        break;
      }
      case Op::Write:
        appendUtf8(out, after_[c - 1]);
        break;
      case Op::Step:
        out += seq::step(c - columnOf(previous), 'C');
        break;
      case Op::EraseCells:
        out += seq::step(reachOf(i) - c, seq::kEraseCharacters);
        break;
      case Op::EraseLine:
        out += seq::kEraseLineEnd;
        break;
      case Op::EraseBelow:
        out += seq::kEraseBelow;
        break;
    }
  }
  if (task_.toColumn > 0) move(columnOf(last), task_.toColumn - 1, &out);
}

}  // namespace quorvel
