#pragma once
// What a result screen shows for one component value: the number it prints and the unit after
// it. A resistor is rounded for display and shown in kilohms ("K"); a capacitor is shown as
// computed, in microfarads ("uF"). The screens print the number with the console's number
// format; the check tool's reports print the same text.

#include "catalogue/display_rounding.h"

namespace quorvel {

struct ShownValue {
  float number;
  const char* unit;
};

inline ShownValue shownResistor(float kilohms) { return {roundForDisplay(kilohms), "K"}; }
inline ShownValue shownCapacitor(float microfarads) { return {microfarads, "uF"}; }

}  // namespace quorvel
