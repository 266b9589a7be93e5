#include "dialogue/design_stop.h"

#include <string_view>

namespace quorvel {

namespace {

std::string_view whereItArose(const Refusal& refusal) {
  switch (refusal.field) {
    case Field::ScaleFactor:
      return refusal.fault == ArithmeticFault::DivisionByZero
                 ? " in the scale factor 100 / (f x C): C or f is zero"
                 : " in the scale factor 100 / (f x C): f x C is too small";
    case Field::ComponentValue:
      return " in a component value: C or f is out of range";
    default:
      break;
  }
  return "";
}

}  // namespace

void stopWithDesignError(Console& console, const Refusal& refusal) {
  console.stopWithError(faultName(*refusal.fault), whereItArose(refusal));
}

}  // namespace quorvel
