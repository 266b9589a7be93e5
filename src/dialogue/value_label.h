#pragma once
// One value label of a result screen: a resistor rounded for display with "K", or a
// capacitor as computed with "uF".

#include "console/console.h"
#include "catalogue/component_values.h"
#include "schematic/value_slot.h"

namespace quorvel {

// At `at`: Console::printNumber of the value, then its unit.
void printValueLabel(Console& console, ScreenCell at, const DesignValues& values,
                     ComponentRef component);

}  // namespace quorvel
