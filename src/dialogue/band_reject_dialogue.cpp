#include "dialogue/band_reject_dialogue.h"

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "dialogue/band_result_screen.h"
#include "dialogue/gain_q_dialogue.h"
#include "schematic/two_amplifier.h"

namespace quorvel {
namespace {

constexpr std::string_view kQPrompt = "Enter the desired Q (2,3,4,5,6,7,8,10, or 15) ";
constexpr QQuestion kQuestions[] = {{2, kQPrompt}, {6, kQPrompt}, {10, kQPrompt}};
constexpr GainQDialogue kDialogue{std::nullopt, "Enter the desired gain (2,6 or 10) ",
                                  kQuestions};

constexpr ComponentRef kC = ComponentRef::capacitorC();

constexpr ValueLabel kLabels[] = {
    {{11, 6}, ComponentRef::resistorAt(band_reject::input)},             // inputResistorSlot
    {{14, 12}, ComponentRef::resistorAt(band_reject::ground)},           // shuntResistorSlot
    {{4, 41}, ComponentRef::resistorAt(band_reject::summingInput)},      // inputSummingResistorSlot
    {{9, 25}, ComponentRef::resistorAt(band_reject::feedback)},          // feedbackResistorSlot
    {{11, 47}, ComponentRef::resistorAt(band_reject::coupling)},         // couplingResistorSlot
    {{6, 58}, ComponentRef::resistorAt(band_reject::secondFeedback)},    // secondFeedbackResistorSlot
    {{11, 16}, kC},                                                      // seriesCapacitorSlot
    {{6, 16}, kC},                                                       // feedbackCapacitorSlot
};

}  // namespace

// No menu: the dialogue starts at the capacitor-and-frequency screen.
Screen runBandRejectDesign(Program& program) {
  Console& console = program.console;
  showBandResultScreen(program, askGainAndQ(console, bandRejectDesigns(), kDialogue),
                       drawBandReject, kLabels);
  return Screen::Finish;
}

}  // namespace quorvel
