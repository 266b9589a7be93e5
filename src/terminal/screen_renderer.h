#pragma once
// Brings a VT100/xterm-compatible terminal from what it shows to a new 80 x 25 screen, sending
// only the cells that changed. The renderer remembers the cells the terminal shows, where the
// terminal's cursor stands and whether it is visible; each frame() returns the bytes to write
// in one go (empty when nothing changed).
//
// It uses cursor addressing (CUP), short steps (CUF, CUB, BS), erase display (ED 2) and cursor
// hiding (DECTCEM); terminal_backend.h lists every sequence the terminal layer sends.

#include <string>

#include "console/screen_buffer.h"

namespace quorvel {

class ScreenRenderer {
 public:
  // The bytes that make the terminal show `next`, with the terminal's cursor at the cursor of
  // `next` (a cursor waiting past column 80 is shown in column 80) and visible or not.
  std::string frame(const ScreenBuffer& next, bool cursorVisible);
  // The terminal's contents are unknown (first frame, after a resize, after a stop): the next
  // frame erases the display and draws every cell that is not blank.
  void invalidate() { valid_ = false; }
  // What the terminal shows now, as far as the renderer knows.
  const ScreenBuffer& shown() const { return shown_; }

 private:
  // Appends the cheapest way to take the terminal's cursor to (row, col).
  void moveTo(std::string& out, int row, int col);

  ScreenBuffer shown_;
  bool valid_ = false;
  int cursorRow_ = 0;  // where the terminal's cursor stands; 0 while unknown
  int cursorColumn_ = 0;
  bool cursorShown_ = true;  // a fresh terminal shows its cursor
  bool jumped_ = false;      // the frame being built moved the cursor by an absolute jump
};

}  // namespace quorvel
