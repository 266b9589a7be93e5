#include "dialogue/sallen_key_result_screen.h"

#include <array>
#include <utility>

#include "console/frame.h"
#include "catalogue/component_order.h"
#include "dialogue/result_values.h"
#include "dialogue/value_label.h"
#include "schematic/sallen_key_stage.h"

namespace quorvel {
namespace {

constexpr ScreenCell kSingleStageOrigin{5, 35};
constexpr ScreenCell kPairOrigins[] = {{5, 34}, {5, 71}};

// The slots in the order their labels are printed (later labels overwrite earlier ones where
// they meet).
std::array<std::pair<const SallenKeySlot&, ComponentRef>, 6> labelsInOrder(const StageContents& c) {
  return {{{series1Slot, c.series1},
           {series2Slot, c.series2},
           {gainGroundSlot, c.gainGround},
           {gainFeedbackSlot, c.gainFeedback},
           {feedbackSlot, c.feedback},
           {shuntSlot, c.shunt}}};
}

void printStageLabels(Console& console, const DesignValues& values, const StageContents& contents,
                      int stage, ScreenCell origin) {
  for (auto [slot, component] : labelsInOrder(contents)) {
    if (component.isResistor()) component.resistor += stage * kResistorsPerStage;
    printValueLabel(console, slot.labelAt(origin.row, origin.column), values, component);
  }
}

}  // namespace

void showSallenKeyResultScreen(Program& program, const ChosenDesign& chosen,
                               const StageContents& contents) {
  Console& console = program.console;
  const ResultValues result = resultValues(program, chosen);
  const DesignValues& values = result.values;
  drawFrame(console);
  if (chosen.design->coefficientCount == kResistorsPerStage) {
    drawSallenKeyStage(console, kSingleStageOrigin.row, kSingleStageOrigin.column);
    printStageLabels(console, values, contents, 0, kSingleStageOrigin);
  } else {
    const ScreenCell first = kPairOrigins[0];
    const ScreenCell second = kPairOrigins[1];
    drawSallenKeyPair(console, first.row, first.column, second.row, second.column);
    printStageLabels(console, values, contents, 0, first);
    printStageLabels(console, values, contents, 1, second);
  }
  printRealisedLine(console, result);
}

}  // namespace quorvel
