#pragma once
// The arithmetic errors a design computation can meet, each with the step where it arose, and
// the result type that carries either a value or such an error.

#include <optional>
#include <string_view>
#include <utility>

namespace quorvel {

enum class ArithmeticFault { DivisionByZero, Overflow };

// Where in the computation the fault arose.
enum class DesignStep {
  ScaleFactor,     // K = 100 / (f x C)
  ComponentValue,  // a resistor or the shunt capacitor from K and C
};

struct ArithmeticError {
  ArithmeticFault fault;
  DesignStep step;
  friend constexpr bool operator==(const ArithmeticError&, const ArithmeticError&) = default;
};

// The fault's name as the program reports it: "Division by zero" or "Overflow".
constexpr std::string_view faultName(ArithmeticFault fault) {
  return fault == ArithmeticFault::DivisionByZero ? "Division by zero" : "Overflow";
}

// A computed value, or the arithmetic error that stopped its computation.
template <class T>
class Computed {
 public:
  // Both convert implicitly, so a computation returns its value or its error as it is.
  Computed(T value) : value_(std::move(value)) {}
  Computed(ArithmeticError error) : error_(error) {}

  bool ok() const { return value_.has_value(); }
  const T& value() const { return *value_; }
  const ArithmeticError& error() const { return *error_; }

 private:
  std::optional<T> value_;
  std::optional<ArithmeticError> error_;
};

}  // namespace quorvel
