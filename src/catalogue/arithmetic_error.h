#pragma once
// The arithmetic faults a design computation can meet. Each stops it as a refusal of the step
// where it arose (Field::ScaleFactor, Field::ComponentValue) that carries the fault, in the
// result type every layer returns (refusal/refusal.h).

#include <string_view>

#include "refusal/refusal.h"

namespace quorvel {

// The fault's name as the program reports it: "Division by zero" or "Overflow".
constexpr std::string_view faultName(ArithmeticFault fault) {
  return fault == ArithmeticFault::DivisionByZero ? "Division by zero" : "Overflow";
}

}  // namespace quorvel
