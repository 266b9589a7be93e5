#include "dialogue/band_pass_dialogue.h"

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "dialogue/band_result_screen.h"
#include "dialogue/family_menu.h"
#include "dialogue/gain_q_dialogue.h"
#include "schematic/mfb_stage.h"
#include "schematic/two_amplifier.h"

namespace quorvel {
namespace {

constexpr std::string_view kTopologyOptions[] = {
    "2nd order Multiple Feedback (Q ≤ 10)",
    "2nd order Positive Feedback (Q ≤ 40)",
};
constexpr FamilyMenu kMenu{"Select the desired Band-pass filter type ...", kTopologyOptions, 15,
                           "Enter selection (0-2) "};

constexpr QQuestion kMultipleFeedbackQ[] = {
    {2, "Enter the desired Q (2,3,4,5,6,7,8 or 10) "},
    {6, "Enter the desired Q (2,4,6,8 or 10) "},
    {10, "Enter the desired Q (4,6,8 or 10) "},
};
constexpr GainQDialogue kMultipleFeedback{1, "Enter the desired gain (2,6 or 10) ",
                                          kMultipleFeedbackQ};

constexpr std::string_view kPositiveFeedbackQPrompt = "Enter the desired Q (15,20,30,or 40) ";
constexpr QQuestion kPositiveFeedbackQ[] = {
    {4, kPositiveFeedbackQPrompt},
    {10, kPositiveFeedbackQPrompt},
};
constexpr GainQDialogue kPositiveFeedback{2, "Enter the desired gain (4 or 10) ",
                                          kPositiveFeedbackQ};

constexpr ComponentRef kC = ComponentRef::capacitorC();

constexpr ValueLabel kMultipleFeedbackLabels[] = {
    {{11, 6}, ComponentRef::resistorAt(mfb::input)},      // inputResistorSlot
    {{14, 11}, ComponentRef::resistorAt(mfb::ground)},    // shuntResistorSlot
    {{9, 25}, ComponentRef::resistorAt(mfb::feedback)},   // feedbackResistorSlot
    {{6, 16}, kC},                                        // feedbackCapacitorSlot
    {{11, 16}, kC},                                       // seriesCapacitorSlot
};

// The input resistor's value also stands at the first stage's feedback resistor and at the
// coupling resistor, unless a set of values gives those places their own.
constexpr ValueLabel kPositiveFeedbackLabels[] = {
    {{11, 6}, ComponentRef::resistorAt(positive_feedback::input)},              // inputResistorSlot
    {{14, 11}, ComponentRef::resistorAt(positive_feedback::ground)},            // shuntResistorSlot
    {{6, 16}, kC},                                                              // feedbackCapacitorSlot
    {{11, 16}, kC},                                                             // seriesCapacitorSlot
    {{9, 25}, ComponentRef::ownResistorAt(positive_feedback::ownFeedback, positive_feedback::input)},  // feedbackResistorSlot
    {{11, 46}, ComponentRef::ownResistorAt(positive_feedback::ownCoupling, positive_feedback::input)},  // couplingResistorSlot
    {{4, 40}, ComponentRef::resistorAt(positive_feedback::positiveFeedback)},   // positiveFeedbackResistorSlot
    {{6, 57}, ComponentRef::resistorAt(positive_feedback::secondFeedback)},     // secondFeedbackResistorSlot
};

}  // namespace

Screen runBandPassMenu(Program& program) {
  Console& console = program.console;
  switch (runFamilyMenu(console, kMenu)) {
    case 0:
      return Screen::MainMenu;
    case 2:
      showBandResultScreen(program, askGainAndQ(console, bandPassDesigns(), kPositiveFeedback),
                           drawPositiveFeedbackBandPass, kPositiveFeedbackLabels);
      return Screen::Finish;
    default:
      showBandResultScreen(program, askGainAndQ(console, bandPassDesigns(), kMultipleFeedback),
                           drawMfbStage, kMultipleFeedbackLabels);
      return Screen::Finish;
  }
}

}  // namespace quorvel
