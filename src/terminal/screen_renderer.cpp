#include "terminal/screen_renderer.h"

#include <algorithm>

#include "console/cp437.h"

namespace quorvel {

namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
// Home first, then erase: ED does not move the cursor, so the frame starts from a known cell.
constexpr const char* kHomeAndErase = "\x1b[H\x1b[2J";

// ESC [ n <letter>, the count left out when it is 1 (the default of CUF and CUB).
std::string stepSequence(int n, char letter) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += letter;
  return s;
}

// ESC [ r ; c H with the defaults (row 1, column 1) left out.
std::string jumpSequence(int row, int col) {
  std::string s = "\x1b[";
  if (row != 1 || col != 1) s += std::to_string(row);
  if (col != 1) s += ';' + std::to_string(col);
  s += 'H';
  return s;
}

}  // namespace

void ScreenRenderer::moveTo(std::string& out, int row, int col) {
  if (cursorRow_ == row && cursorColumn_ == col) return;
  const std::string jump = jumpSequence(row, col);
  std::string best = jump;
  bool isJump = true;
  if (cursorRow_ == row && cursorColumn_ != 0) {
    std::string step;
    if (col > cursorColumn_) {
      // Going right: either step over the cells or write them again as they are; the cells
      // in between are unchanged, so rewriting them shows nothing new.
      step = stepSequence(col - cursorColumn_, 'C');
      std::string rewrite;
      for (int c = cursorColumn_; c < col && rewrite.size() < step.size(); ++c) {
        appendUtf8(rewrite, shown_.at(row, c));
      }
      if (rewrite.size() < step.size()) step = rewrite;
    } else {
      const int n = cursorColumn_ - col;
      step = n <= 3 ? std::string(static_cast<std::size_t>(n), '\b') : stepSequence(n, 'D');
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
    body += kHomeAndErase;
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
  if (hide) out += kHideCursor;
  out += body;
  if (cursorVisible && (hide || !cursorShown_)) out += kShowCursor;
  cursorShown_ = cursorVisible;
  return out;
}

}  // namespace quorvel
