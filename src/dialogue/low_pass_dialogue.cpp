#include "dialogue/low_pass_dialogue.h"

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "dialogue/sallen_key_dialogue.h"

namespace quorvel {

Screen runLowPassMenu(Program& program) {
  // Resistors in the series and gain slots, C across the top, the shunt capacitor to ground.
  const SallenKeyFamily family{
      .menuHeading = "Select the desired Low-pass filter type ...",
      .butterworthGainPrompt = "Enter the desired gain (2,4,6,8, or 10) ",
      .designs = lowPassDesigns(),
      .contents = {.series1 = ComponentRef::resistorAt(sallen_key::lowPassInput),
                   .series2 = ComponentRef::resistorAt(sallen_key::lowPassSecondSeries),
                   .gainGround = ComponentRef::resistorAt(sallen_key::gainGround),
                   .gainFeedback = ComponentRef::resistorAt(sallen_key::gainFeedback),
                   .feedback = ComponentRef::capacitorC(),
                   .shunt = ComponentRef::shuntCapacitor()},
  };
  return runSallenKeyFamily(program, family);
}

}  // namespace quorvel
