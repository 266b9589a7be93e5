#pragma once
// One Sallen-Key stage (or two side by side) as a wiring diagram with blank value slots.
// The origin (row, col) is the op-amp's top-left "│"; the stage covers rows row - 2 to
// row + 14 and columns col - 30 to col + 6.

#include "console/console.h"
#include "schematic/value_slot.h"

namespace quorvel {

void drawSallenKeyStage(Console& console, int row, int col);
void drawSallenKeyPair(Console& console, int row1, int col1, int row2, int col2);

// First series element: input lead to the junction node.
inline constexpr SallenKeySlot series1Slot{{{1, -28}, 7}, {1, -29}};
// Second series element: junction node to the non-inverting input.
inline constexpr SallenKeySlot series2Slot{{{1, -18}, 7}, {1, -18}};
// Junction node, along the top wire, to the output column.
inline constexpr SallenKeySlot feedbackSlot{{{-2, -11}, 8}, {-2, -13}};
// Non-inverting input down to the ground line (the wire runs in column col - 10).
inline constexpr SallenKeySlot shuntSlot{{{7, -11}, 2}, {7, -14}};
// Inverting node down to the ground node (the wire runs in column col - 4).
inline constexpr SallenKeySlot gainGroundSlot{{{9, -5}, 2}, {9, -6}};
// Output column back to the inverting node.
inline constexpr SallenKeySlot gainFeedbackSlot{{{7, -1}, 6}, {7, -2}};

}  // namespace quorvel
