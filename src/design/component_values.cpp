#include "design/component_values.h"

#include "design/display_rounding.h"
#include "design/single_precision.h"

namespace quorvel {

namespace {

float storeComponent(Console& console, Extended value) {
  if (!fitsSingle(value)) {
    console.stopWithError("Overflow", " in a component value: C or f is out of range");
  }
  return store(value);
}

}  // namespace

void computeComponentValues(Program& program, const DesignEntry& entry) {
  const Extended k = extend(program.scaleK);
  for (int i = 0; i < entry.coefficientCount; ++i) {
    program.resistorValues[i] = storeComponent(program.console, extend(entry.coefficients[i]) * k);
  }
  if (entry.openCircuit) {
    // 1E9 x (the reference resistor as stored) x K, in that order, stored once.
    const Extended reference = extend(program.resistorValues[entry.openCircuit->reference]);
    program.resistorValues[entry.openCircuit->resistor] =
        storeComponent(program.console, extend(openCircuitFactor) * reference * k);
  }
  program.shuntCapacitor =
      entry.capacitorMultiple == 1
          ? program.capacitorC
          : storeComponent(program.console,
                           extend(static_cast<float>(entry.capacitorMultiple)) *
                               extend(program.capacitorC));
}

void roundResistorsForDisplay(Program& program, int count) {
  for (int i = 0; i < count; ++i) program.resistorValues[i] = roundForDisplay(program.resistorValues[i]);
}

void printValueLabel(Console& console, int row, int col, float value, std::string_view unit,
                     UnitEnd end) {
  console.locate(row, col);
  console.printNumber(value);
  if (end == UnitEnd::PrintLine) {
    console.printLine(unit);
  } else {
    console.print(unit);
  }
}

}  // namespace quorvel
