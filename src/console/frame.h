#pragma once

#include "console/console.h"

namespace quorvel {

// Clears the screen and draws the double-line frame (rows 1 to 23, columns 1 to 79) with the
// title " Quorvel V1.5 " from row 1, column 16. Every screen starts with it. Leaves the
// cursor at (2, 1).
void drawFrame(Console& console);

}  // namespace quorvel
