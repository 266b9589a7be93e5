#pragma once
// A selected design's component values: resistor = coefficient x K kilohms, the open-circuit
// resistor of a unity-gain design, and the shunt capacitor C or 2 x C.

#include <string_view>

#include "design/design_entry.h"
#include "dialogue/program.h"

namespace quorvel {

// An absent resistor is this many times another resistor of the design (times K once more).
inline constexpr float openCircuitFactor = 1e9f;

// Fills program.resistorValues (entry.coefficientCount of them) and program.shuntCapacitor
// from program.scaleK and program.capacitorC. A value beyond binary32 stops the run with
// "Overflow".
void computeComponentValues(Program& program, const DesignEntry& entry);

// Replaces the first `count` resistor values by their roundForDisplay values.
void roundResistorsForDisplay(Program& program, int count);

// How a value label's unit is printed: with Console::print, or with Console::printLine.
enum class UnitEnd { Print, PrintLine };

// A value label at (row, col): Console::printNumber of the value, then its unit ("K" or "uF").
void printValueLabel(Console& console, int row, int col, float value, std::string_view unit,
                     UnitEnd end);

}  // namespace quorvel
