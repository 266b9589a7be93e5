#pragma once
// What the low-pass and high-pass families share: the same menu but for its heading, the four
// type dialogues (2nd/4th order, Butterworth/Chebyshev), one or two Sallen-Key stages and
// their value labels at the slots' label positions. The families differ in the heading, the
// 2nd-order Butterworth gain prompt, their table and what each slot of a stage holds.

#include <array>
#include <span>
#include <string_view>

#include "design/design_entry.h"
#include "dialogue/program.h"

namespace quorvel {

// What one slot of a stage shows: one of the stage's four resistors (its index in the family's
// component order), C as typed, or the shunt capacitor (C or 2 x C).
inline constexpr int kCapacitorC = -1;
inline constexpr int kShuntCapacitor = -2;

// The contents of a stage's six slots, in the order their labels are printed: series1Slot,
// series2Slot, gainGroundSlot, gainFeedbackSlot, feedbackSlot, shuntSlot.
using StageContents = std::array<int, 6>;

struct SallenKeyFamily {
  std::string_view menuHeading;
  std::string_view butterworthGainPrompt;  // the 2nd-order Butterworth type
  std::span<const DesignEntry> designs;
  StageContents contents;
};

// The family's menu, the chosen type's dialogue and its result screen. Returns
// Screen::MainMenu for menu answer 0, else Screen::Finish with the result screen standing.
Screen runSallenKeyFamily(Program& program, const SallenKeyFamily& family);

}  // namespace quorvel
