#include "design/band_reject.h"

#include "design/band_design_steps.h"
#include "design/design_tables.h"
#include "schematic/two_amplifier.h"

namespace quorvel {
namespace {

constexpr std::string_view kQPrompt = "Enter the desired Q (2,3,4,5,6,7,8,10, or 15) ";
constexpr QQuestion kQuestions[] = {{2, kQPrompt}, {6, kQPrompt}, {10, kQPrompt}};
constexpr GainQDialogue kDialogue{std::nullopt, "Enter the desired gain (2,6 or 10) ",
                                  kQuestions};

// Resistor order: input, shunt, feedback, input summing, coupling, second feedback.
constexpr ValueLabel kLabels[] = {
    {11, 6, 0, UnitEnd::Print},                            // inputResistorSlot
    {14, 12, 1, UnitEnd::Print},                           // shuntResistorSlot
    {4, 41, 3, UnitEnd::Print},                            // inputSummingResistorSlot
    {9, 25, 2, UnitEnd::Print},                            // feedbackResistorSlot
    {11, 47, 4, UnitEnd::Print},                           // couplingResistorSlot
    {6, 58, 5, UnitEnd::Print},                            // secondFeedbackResistorSlot
    {11, 16, ValueLabel::kCapacitor, UnitEnd::PrintLine},  // seriesCapacitorSlot
    {6, 16, ValueLabel::kCapacitor, UnitEnd::Print},       // feedbackCapacitorSlot
};

}  // namespace

// No menu: the dialogue starts at the capacitor-and-frequency screen.
Screen runBandRejectDesign(Program& program) {
  showResultScreen(program, askGainAndQ(program, bandRejectDesigns(), kDialogue),
                   drawBandReject, kLabels);
  return Screen::Finish;
}

}  // namespace quorvel
