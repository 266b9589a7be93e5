#include "design/low_pass.h"

#include "design/design_tables.h"
#include "design/sallen_key_family.h"

namespace quorvel {

Screen runLowPassMenu(Program& program) {
  // Resistors in the series and gain slots (component order gainFeedbackSlot, gainGroundSlot,
  // series2Slot, series1Slot), C across the top, the shunt capacitor to ground.
  const SallenKeyFamily family{
      "Select the desired Low-pass filter type ...",
      "Enter the desired gain (2,4,6,8, or 10) ",
      lowPassDesigns(),
      {3, 2, 1, 0, kCapacitorC, kShuntCapacitor},
  };
  return runSallenKeyFamily(program, family);
}

}  // namespace quorvel
