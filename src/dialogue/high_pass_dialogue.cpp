#include "dialogue/high_pass_dialogue.h"

#include "catalogue/component_order.h"
#include "catalogue/design_tables.h"
#include "dialogue/sallen_key_dialogue.h"

namespace quorvel {

Screen runHighPassMenu(Program& program) {
  // C in both series slots; resistors in the gain, feedback and shunt slots.
  const SallenKeyFamily family{
      .menuHeading = "Select the desired High-pass filter type ...",
      .butterworthGainPrompt = "Enter the desired gain (1,2,4,6,8, or 10) ",
      .designs = highPassDesigns(),
      .contents = {.series1 = ComponentRef::capacitorC(),
                   .series2 = ComponentRef::capacitorC(),
                   .gainGround = ComponentRef::resistorAt(sallen_key::gainGround),
                   .gainFeedback = ComponentRef::resistorAt(sallen_key::gainFeedback),
                   .feedback = ComponentRef::resistorAt(sallen_key::highPassFeedback),
                   .shunt = ComponentRef::resistorAt(sallen_key::highPassGround)},
  };
  return runSallenKeyFamily(program, family);
}

}  // namespace quorvel
