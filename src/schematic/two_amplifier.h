#pragma once
// The two circuits with a second amplifier behind a multiple-feedback stage: the
// positive-feedback band-pass and the band-reject (notch) filter. Both draw the stage at the
// origin, then the second amplifier (left edge in column col + 30, same rows as the first)
// with its feedback loop, and differ only in the long wire along the top. They need rows
// row - 6 to row + 10 and columns col - 25 to col + 36.

#include "console/console.h"
#include "schematic/value_slot.h"

namespace quorvel {

// `row` is in-out as in drawMfbStage: on return it holds its entry value minus 1. The cells
// drawn are those of the circuit at the entry origin.
void drawPositiveFeedbackBandPass(Console& console, int& row, int col);
void drawBandReject(Console& console, int& row, int col);

// Gaps as offsets from the origin row as passed in, besides the stage's five
// (schematic/mfb_stage.h).
// First amplifier's output to the second amplifier's inverting input.
inline constexpr SlotGap couplingResistorSlot{{1, 17}, 7};
// Second amplifier's inverting input to its output.
inline constexpr SlotGap secondFeedbackResistorSlot{{-4, 28}, 7};
// Positive-feedback band-pass only: second amplifier's output back to the input node.
inline constexpr SlotGap positiveFeedbackResistorSlot{{-6, 10}, 8};
// Band-reject only: circuit input to the second amplifier's summing input.
inline constexpr SlotGap inputSummingResistorSlot{{-6, 11}, 8};

}  // namespace quorvel
