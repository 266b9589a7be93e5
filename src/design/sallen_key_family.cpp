#include "design/sallen_key_family.h"

#include <cstddef>
#include <iterator>
#include <optional>

#include "console/frame.h"
#include "design/capacitor_frequency_screen.h"
#include "design/component_values.h"
#include "dialogue/family_menu.h"
#include "schematic/sallen_key_stage.h"

namespace quorvel {
namespace {

constexpr std::string_view kTypeOptions[] = {
    "2nd order Butterworth",
    "2nd order Chebyshev",
    "4th order Butterworth",
    "4th order Chebyshev",
};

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
const DesignEntry* findDesign(std::span<const DesignEntry> designs, int typeChoice,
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
// is not one the type offers. Returns the design the answers select.
const DesignEntry& askDesign(Program& program, std::span<const DesignEntry> designs,
                             const TypeDialogue& dialogue) {
  Console& console = program.console;
  for (;;) {
    askCapacitorAndFrequency(program);
    console.locate(14, 20);
    std::optional<float> ripple;
    if (!dialogue.ripplePrompt.empty()) {
      program.rippleAnswer = console.askNumber(dialogue.ripplePrompt);
      ripple = program.rippleAnswer;
      if (findDesign(designs, dialogue.typeChoice, ripple, std::nullopt) == nullptr) continue;
      console.locate(console.row() + 1, 20);
    }
    program.gainAnswer = console.askNumber(dialogue.gainPrompt);
    const DesignEntry* entry =
        findDesign(designs, dialogue.typeChoice, ripple, program.gainAnswer);
    if (entry != nullptr) return *entry;
  }
}

// The slots in the order their labels are printed; the feedback and shunt labels end their
// line after the unit.
struct LabelSlot {
  const SallenKeySlot& slot;
  UnitEnd end;
};
constexpr LabelSlot kLabelSlots[] = {
    {series1Slot, UnitEnd::Print},      {series2Slot, UnitEnd::Print},
    {gainGroundSlot, UnitEnd::Print},   {gainFeedbackSlot, UnitEnd::Print},
    {feedbackSlot, UnitEnd::PrintLine}, {shuntSlot, UnitEnd::PrintLine},
};
static_assert(std::size(kLabelSlots) == std::tuple_size_v<StageContents>);

constexpr int kResistorsPerStage = 4;
constexpr ScreenCell kSingleStageOrigin{5, 35};
constexpr ScreenCell kPairOrigins[] = {{5, 34}, {5, 71}};

void printStageLabels(Program& program, const StageContents& contents, int stage,
                      ScreenCell origin) {
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const ScreenCell at = kLabelSlots[i].slot.labelAt(origin.row, origin.column);
    const int source = contents[i];
    float value = program.capacitorC;
    std::string_view unit = "uF";
    if (source == kShuntCapacitor) {
      value = program.shuntCapacitor;
    } else if (source != kCapacitorC) {
      value = program.resistorValues[static_cast<std::size_t>(stage * kResistorsPerStage + source)];
      unit = "K";
    }
    printValueLabel(program.console, at.row, at.column, value, unit, kLabelSlots[i].end);
  }
}

// Computes the design's values (an overflow stops the run before anything is drawn), then the
// framed screen with the stage or stages and every value label.
void showResultScreen(Program& program, const DesignEntry& design,
                      const StageContents& contents) {
  Console& console = program.console;
  computeComponentValues(program, design);
  drawFrame(console);
  roundResistorsForDisplay(program, design.coefficientCount);
  if (design.coefficientCount == kResistorsPerStage) {
    drawSallenKeyStage(console, kSingleStageOrigin.row, kSingleStageOrigin.column);
    printStageLabels(program, contents, 0, kSingleStageOrigin);
    return;
  }
  const ScreenCell first = kPairOrigins[0];
  const ScreenCell second = kPairOrigins[1];
  drawSallenKeyPair(console, first.row, first.column, second.row, second.column);
  printStageLabels(program, contents, 0, first);
  printStageLabels(program, contents, 1, second);
}

}  // namespace

Screen runSallenKeyFamily(Program& program, const SallenKeyFamily& family) {
  const FamilyMenu menu{family.menuHeading, kTypeOptions, 16, "Enter selection (0-4) "};
  const int typeChoice = runFamilyMenu(program, menu);
  if (typeChoice == 0) return Screen::MainMenu;
  const DesignEntry& design =
      askDesign(program, family.designs, typeDialogue(family, typeChoice));
  showResultScreen(program, design, family.contents);
  return Screen::Finish;
}

}  // namespace quorvel
