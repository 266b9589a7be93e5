#include "dialogue/value_label.h"

#include "design/display_rounding.h"

namespace quorvel {

void printValueLabel(Console& console, ScreenCell at, const DesignValues& values,
                     ComponentRef component) {
  const float value = valueOf(values, component);
  console.locate(at.row, at.column);
  if (component.isResistor()) {
    console.printNumber(roundForDisplay(value));
    console.print("K");
  } else {
    console.printNumber(value);
    console.print("uF");
  }
}

}  // namespace quorvel
