#include "dialogue/sallen_key_dialogue.h"

#include <optional>

#include "dialogue/capacitor_frequency_screen.h"
#include "dialogue/chosen_design.h"
#include "dialogue/family_menu.h"

namespace quorvel {
namespace {

constexpr std::string_view kTypeOptions[] = {
    "2nd order Butterworth",
    "2nd order Chebyshev",
    "4th order Butterworth",
    "4th order Chebyshev",
};

constexpr std::string_view kFrequencyWord = "cutoff";
constexpr std::string_view kRipplePrompt = "Enter the desired ripple (.5,1,2, or 3 dB)";

struct TypeDialogue {
  int typeChoice;
  std::string_view ripplePrompt;  // empty for the Butterworth types: no ripple question
  std::string_view gainPrompt;
};

TypeDialogue typeDialogue(const SallenKeyFamily& family, int typeChoice) {
  switch (typeChoice) {
    case 2: return {2, kRipplePrompt, "Enter the desired gain (2,6, or 10) "};
    case 3: return {3, {}, "Enter the desired gain (4,36 or 100) "};
    case 4: return {4, kRipplePrompt, "Enter the desired gain (4,36, or 100) "};
    default: return {1, {}, family.butterworthGainPrompt};
  }
}

// The first design of the type with this ripple (none for Butterworth) and this gain (none:
// any gain), if the table has one.
const DesignEntry* firstDesignOfType(std::span<const DesignEntry> designs, int typeChoice,
                                     std::optional<float> ripple, std::optional<float> gain) {
  for (const DesignEntry& entry : designs) {
    if (entry.typeChoice == typeChoice && entry.rippleDb == ripple &&
        (!gain || entry.gain == *gain)) {
      return &entry;
    }
  }
  return nullptr;
}

// Asks C and f, then the type's ripple and gain, and starts again from C as soon as an answer
// is not one the type offers.
ChosenDesign askDesign(Console& console, std::span<const DesignEntry> designs,
                       const TypeDialogue& dialogue) {
  for (;;) {
    const CapacitorAndFrequency answers = askCapacitorAndFrequency(console, kFrequencyWord);
    console.locate(14, 20);
    std::optional<float> ripple;
    if (!dialogue.ripplePrompt.empty()) {
      ripple = console.askNumber(dialogue.ripplePrompt);
      if (firstDesignOfType(designs, dialogue.typeChoice, ripple, std::nullopt) == nullptr) continue;
      console.locate(console.row() + 1, 20);
    }
    const float gain = console.askNumber(dialogue.gainPrompt);
    const DesignEntry* entry = firstDesignOfType(designs, dialogue.typeChoice, ripple, gain);
    if (entry != nullptr) return {entry, answers};
  }
}

}  // namespace

Screen runSallenKeyFamily(Program& program, const SallenKeyFamily& family) {
  const FamilyMenu menu{family.menuHeading, kTypeOptions, 16, "Enter selection (0-4) "};
  const int typeChoice = runFamilyMenu(program.console, menu);
  if (typeChoice == 0) return Screen::MainMenu;
  const ChosenDesign chosen =
      askDesign(program.console, family.designs, typeDialogue(family, typeChoice));
  showSallenKeyResultScreen(program, chosen, family.contents);
  return Screen::Finish;
}

}  // namespace quorvel
