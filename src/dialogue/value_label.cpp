#include "dialogue/value_label.h"

#include "catalogue/value_label_rule.h"

namespace quorvel {

void printValueLabel(Console& console, ScreenCell at, const DesignValues& values,
                     ComponentRef component) {
  const float value = valueOf(values, component);
  const ShownValue shown = component.isResistor() ? shownResistor(value) : shownCapacitor(value);
  console.locate(at.row, at.column);
  console.printNumber(shown.number);
  console.print(shown.unit);
}

}  // namespace quorvel
