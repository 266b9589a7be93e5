#pragma once
// Component values as the check tool prints them outside the result screen's labels: a
// resistor in ohm, kohm or Mohm with a fixed number of significant digits (trailing zeros
// kept: "7.50 kohm" in E96), a capacitor in uF as the program prints numbers.

#include <string>

#include "analysis/circuit.h"

namespace quorvel {

std::string ohmsText(double ohms, int digits);
std::string partValueText(const CircuitPart& part, int digits);

// Outside 100 ohms to 10 megohms parasitics and op-amp input currents start to matter.
inline constexpr double kLowestUsualOhms = 100;
inline constexpr double kHighestUsualOhms = 10e6;
bool outsideUsualRange(double ohms);

}  // namespace quorvel
