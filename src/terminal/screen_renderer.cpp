#include "terminal/screen_renderer.h"

#include <algorithm>

#include "console/cp437.h"
#include "terminal/control_sequences.h"

namespace quorvel {


void ScreenRenderer::moveTo(std::string& out, int row, int col) {
  if (cursorRow_ == row && cursorColumn_ == col) return;
  const std::string jump = seq::jump(row, col);
  std::string best = jump;
  bool isJump = true;
  if (cursorRow_ == row && cursorColumn_ != 0) {
    std::string step;
    if (col > cursorColumn_) {
      // Going right: either step over the cells or write them again as they are; the cells
      // in between are unchanged, so rewriting them shows nothing new.
      step = seq::step(col - cursorColumn_, 'C');
      std::string rewrite;
      for (int c = cursorColumn_; c < col && rewrite.size() < step.size(); ++c) {
        appendUtf8(rewrite, shown_.at(row, c));
      }
      if (rewrite.size() < step.size()) step = rewrite;
    } else {
      const int n = cursorColumn_ - col;
      step = n <= 3 ? std::string(static_cast<std::size_t>(n), '\b') : seq::step(n, 'D');
    }
    if (step.size() <= best.size()) {
      best = step;
      isJump = false;
    }
  }
  out += best;
  jumped_ = jumped_ || isJump;
  cursorRow_ = row;
  cursorColumn_ = col;
}

std::string ScreenRenderer::frame(const ScreenBuffer& next, bool cursorVisible) {
  std::string body;
  jumped_ = false;
  if (!valid_) {
    body += seq::kHomeAndErase;
    shown_.clear();
    cursorRow_ = 1;
    cursorColumn_ = 1;
    valid_ = true;
    jumped_ = true;
  }

  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const std::uint8_t code = next.at(r, c);
      if (code == shown_.at(r, c)) continue;
      moveTo(body, r, c);
      appendUtf8(body, code);
      shown_.cells[r - 1][c - 1] = code;
      // Autowrap is off, so a character in the last column leaves the cursor there; whether
      // the terminal then waits to wrap differs between terminals, so the next move is a
      // jump rather than a step from a doubtful place.
      cursorColumn_ = c == kScreenColumns ? 0 : c + 1;
      if (cursorColumn_ == 0) cursorRow_ = 0;
    }
  }

  const int row = std::clamp(next.cursorRow, 1, kScreenRows);
  const int col = std::clamp(next.cursorColumn, 1, kScreenColumns);
  moveTo(body, row, col);
  shown_.cursorRow = row;
  shown_.cursorColumn = col;

  if (body.empty() && cursorVisible == cursorShown_) return {};
  // The cursor is hidden while it jumps about the screen, so that it never shows anywhere but
  // at its place; an echo at the cursor needs no hiding.
  const bool hide = cursorShown_ && (jumped_ || !cursorVisible);
  std::string out;
  if (hide) out += seq::kHideCursor;
  out += body;
  if (cursorVisible && (hide || !cursorShown_)) out += seq::kShowCursor;
  cursorShown_ = cursorVisible;
  return out;
}

}  // namespace quorvel
