#pragma once
// What a design dialogue ends with: the design its answers select and the answers of the
// capacitor-and-frequency screen it was selected after.

#include "catalogue/design_entry.h"
#include "dialogue/capacitor_frequency_screen.h"

namespace quorvel {

struct ChosenDesign {
  const DesignEntry* design;
  CapacitorAndFrequency answers;
};

}  // namespace quorvel
