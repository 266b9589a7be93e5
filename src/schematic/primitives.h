#pragma once
// The four drawing primitives every schematic is made of: horizontal and vertical wire runs,
// the op-amp and the ground symbol. They write through the console only and check nothing.

#include "console/console.h"

namespace quorvel {

// "─" n times at the cursor, left to right; n <= 0 prints nothing.
void drawHorizontalRun(Console& console, int n);

// A vertical wire of n cells going down from (row, col). The routine first lowers the
// caller's row by one and then draws at (row + 1, col) to (row + n, col) with a line end
// after each cell, so the cells drawn start at the row passed in, and the caller's variable
// ends one lower whether or not anything was drawn.
void drawVerticalRun(Console& console, int& row, int col, int n);

// The same run drawn through a scratch copy of the row, so the caller's row stays as it is.
void drawVerticalRunFrom(Console& console, int row, int col, int n);

// The op-amp symbol with its top-left "│" at (row, col): "+" input on row + 1, "-" input on
// row + 4, output tip in column col + 5 on rows row + 2 and row + 3. Its inner blanks erase.
void drawOpAmp(Console& console, int row, int col);

// The three-row ground symbol with its junction "┴" at (row, col).
void drawGround(Console& console, int row, int col);

// One print of n blanks at the cursor: a gap left in a wire (it erases what stood there).
void printBlanks(Console& console, int n);

}  // namespace quorvel
