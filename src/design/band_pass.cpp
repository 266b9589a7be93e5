#include "design/band_pass.h"

#include "console/frame.h"
#include "design/band_design_steps.h"
#include "design/design_tables.h"
#include "schematic/mfb_stage.h"
#include "schematic/two_amplifier.h"

namespace quorvel {
namespace {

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

// Resistor order of the multiple-feedback designs: input, shunt, feedback.
constexpr ValueLabel kMultipleFeedbackLabels[] = {
    {11, 6, 0, UnitEnd::Print},                            // inputResistorSlot
    {14, 11, 1, UnitEnd::Print},                           // shuntResistorSlot
    {9, 25, 2, UnitEnd::Print},                            // feedbackResistorSlot
    {6, 16, ValueLabel::kCapacitor, UnitEnd::PrintLine},   // feedbackCapacitorSlot
    {11, 16, ValueLabel::kCapacitor, UnitEnd::PrintLine},  // seriesCapacitorSlot
};

// Resistor order of the positive-feedback designs: input, shunt, positive feedback, second
// feedback. The input resistor's value also stands at the first stage's feedback resistor and
// at the coupling resistor.
constexpr ValueLabel kPositiveFeedbackLabels[] = {
    {11, 6, 0, UnitEnd::Print},                            // inputResistorSlot
    {14, 11, 1, UnitEnd::Print},                           // shuntResistorSlot
    {6, 16, ValueLabel::kCapacitor, UnitEnd::PrintLine},   // feedbackCapacitorSlot
    {11, 16, ValueLabel::kCapacitor, UnitEnd::PrintLine},  // seriesCapacitorSlot
    {9, 25, 0, UnitEnd::Print},                            // feedbackResistorSlot
    {11, 46, 0, UnitEnd::Print},                           // couplingResistorSlot
    {4, 40, 2, UnitEnd::Print},                            // positiveFeedbackResistorSlot
    {6, 57, 3, UnitEnd::Print},                            // secondFeedbackResistorSlot
};

enum class Topology { None, MultipleFeedback, PositiveFeedback };

// The menu, drawn again until the answer is in range.
Topology askTopology(Program& program) {
  Console& console = program.console;
  for (;;) {
    drawFrame(console);
    console.locate(8, 15);
    console.printLine("Select the desired Band-pass filter type ...");
    console.locate(10, 30);
    console.printLine("0. Return to Main Menu");
    console.locate(11, 30);
    console.print("1. 2nd order Multiple Feedback (Q ");
    console.print("≤");
    console.printLine(" 10)");
    console.locate(12, 30);
    console.print("2. 2nd order Positive Feedback (Q ");
    console.print("≤");
    console.printLine(" 40)");
    console.locate(15, 20);
    program.menuAnswer = console.askNumber("Enter selection (0-2) ");
    if (program.menuAnswer < 0 || program.menuAnswer > 2) continue;
    if (program.menuAnswer == 0) return Topology::None;
    if (program.menuAnswer == 2) return Topology::PositiveFeedback;
    return Topology::MultipleFeedback;  // 1, or a fraction inside the range
  }
}

}  // namespace

Screen runBandPassMenu(Program& program) {
  switch (askTopology(program)) {
    case Topology::None:
      return Screen::MainMenu;
    case Topology::PositiveFeedback:
      showResultScreen(program, askGainAndQ(program, bandPassDesigns(), kPositiveFeedback),
                       drawPositiveFeedbackBandPass, kPositiveFeedbackLabels);
      return Screen::Finish;
    case Topology::MultipleFeedback:
      break;
  }
  showResultScreen(program, askGainAndQ(program, bandPassDesigns(), kMultipleFeedback),
                   drawMfbStage, kMultipleFeedbackLabels);
  return Screen::Finish;
}

}  // namespace quorvel
