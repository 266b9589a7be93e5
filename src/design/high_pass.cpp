#include "design/high_pass.h"

#include "design/design_tables.h"
#include "design/sallen_key_family.h"

namespace quorvel {

Screen runHighPassMenu(Program& program) {
  // C in both series slots; resistors in the gain, feedback and shunt slots (component order
  // gainFeedbackSlot, gainGroundSlot, shuntSlot, feedbackSlot).
  const SallenKeyFamily family{
      "Select the desired High-pass filter type ...",
      "Enter the desired gain (1,2,4,6,8, or 10) ",
      highPassDesigns(),
      {kCapacitorC, kCapacitorC, 1, 0, 3, 2},
  };
  return runSallenKeyFamily(program, family);
}

}  // namespace quorvel
