#include "dialogue/design_stop.h"

#include <string_view>

namespace quorvel {

namespace {

std::string_view whereItArose(const ArithmeticError& error) {
  switch (error.step) {
    case DesignStep::ScaleFactor:
      return error.fault == ArithmeticFault::DivisionByZero
                 ? " in the scale factor 100 / (f x C): C or f is zero"
                 : " in the scale factor 100 / (f x C): f x C is too small";
    case DesignStep::ComponentValue:
      return " in a component value: C or f is out of range";
  }
  return "";
}

}  // namespace

void stopWithDesignError(Console& console, const ArithmeticError& error) {
  console.stopWithError(faultName(error.fault), whereItArose(error));
}

}  // namespace quorvel
