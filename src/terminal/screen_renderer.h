#pragma once
// Brings a VT100/xterm-compatible terminal from what it shows to a new 80 x 25 screen in as few
// bytes as it can. The renderer remembers the cells the terminal shows, where the terminal's
// cursor stands and whether it is visible; each frame() returns the bytes to write in one go
// (empty when nothing changed).
//
// A frame chooses between writing cells and erasing them: per row an exact plan of cell
// writes, steps and erases (terminal/row_plan.h); for the screen, whether to erase it whole
// first (ED 2), to erase from some row on (ED), or neither, and which rows to visit first and
// last so that the cursor's own row costs no jump. The cursor is hidden during a frame only
// when it would be seen travelling: anywhere but along its own row and then the row it ends
// on. terminal/control_sequences.h lists every sequence the terminal layer sends.

#include <string>

#include "console/screen_buffer.h"
#include "terminal/row_plan.h"

namespace quorvel {

class ScreenRenderer {
 public:
  // The bytes that make the terminal show `next`, with the terminal's cursor at the cursor of
  // `next` (a cursor waiting past column 80 is shown in column 80) and visible or not.
  std::string frame(const ScreenBuffer& next, bool cursorVisible);
  // The terminal's contents are unknown (first frame, after a resize, after a stop), and so is
  // whether its cursor shows: the next frame erases the display, draws every cell that is not
  // blank and sets the cursor's visibility.
  void invalidate() { valid_ = false; }
  // What the terminal shows now, as far as the renderer knows (cells as the codes that show
  // them; every code shown as a blank is 32).
  const ScreenBuffer& shown() const { return shown_; }

 private:
  ScreenBuffer shown_;
  bool valid_ = false;
  int cursorRow_ = 0;  // where the terminal's cursor stands; 0 while unknown
  int cursorColumn_ = 0;
  bool cursorShown_ = true;  // whether the terminal shows its cursor, while valid_
  RowPlanner planner_;
};

}  // namespace quorvel
