#pragma once
// What the low-pass and high-pass families share: the same menu but for its heading, the four
// type dialogues (2nd/4th order, Butterworth/Chebyshev) and the result screen of one or two
// Sallen-Key stages. The families differ in the heading, the 2nd-order Butterworth gain
// prompt, their table and what each slot of a stage holds.

#include <span>
#include <string_view>

#include "catalogue/design_entry.h"
#include "dialogue/program.h"
#include "dialogue/sallen_key_result_screen.h"

namespace quorvel {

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
