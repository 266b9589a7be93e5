#pragma once
// One multiple-feedback band-pass stage with blank value slots. The origin (row, col) is the
// top cell of the amplifier's left edge; the stage covers rows row - 4 to row + 10 and columns
// col - 25 to col + 6. The amplifier's inverting input is the upper one.

#include "console/console.h"
#include "schematic/value_slot.h"

namespace quorvel {

// Draws the stage at (row, col). `row` is in-out: the drawing lowers the caller's variable by
// one part-way through and places its last cells from the lowered row, so on return it holds
// its entry value minus 1. The cells drawn are those of the stage at the entry origin.
void drawMfbStage(Console& console, int& row, int col);

// Gaps as offsets from the origin row as passed in.
// Circuit input to the input node.
inline constexpr SlotGap inputResistorSlot{{1, -24}, 7};
// Input node down to ground: the one cell left out of the vertical wire.
inline constexpr SlotGap shuntResistorSlot{{4, -16}, 1};
// Input node to the inverting-input junction.
inline constexpr SlotGap seriesCapacitorSlot{{1, -14}, 9};
// Input node along the top wire to the output.
inline constexpr SlotGap feedbackCapacitorSlot{{-4, -13}, 9};
// Inverting input up to the output: the one cell left out of the vertical wire.
inline constexpr SlotGap feedbackResistorSlot{{-1, -3}, 1};

}  // namespace quorvel
