#pragma once
// A selected design's component values: resistor = coefficient x K kilohms, the open-circuit
// resistor of a unity-gain design, C as typed and the shunt capacitor C or 2 x C.

#include <array>

#include "catalogue/arithmetic_error.h"
#include "catalogue/design_entry.h"

namespace quorvel {

// An absent resistor is this many times another resistor of the design (times K once more).
inline constexpr float openCircuitFactor = 1e9f;

// The component values of one design as the program computes them (before display rounding).
struct DesignValues {
  std::array<float, 8> resistors{};  // kilohms, in the family's component order
  float capacitor = 0;               // C, microfarads
  float shuntCapacitor = 0;          // the low-pass shunt capacitor, C or 2 x C
};

// The values from K and C. A value beyond binary32 is an overflow at
// Field::ComponentValue.
Result<DesignValues> computeComponentValues(const DesignEntry& entry, float scaleK,
                                              float capacitorC);

// K from C (microfarads) and f (hertz), then the values: the whole computation of a design.
Result<DesignValues> designValuesFor(const DesignEntry& entry, float capacitorC,
                                       float frequencyHz);

// One of a design's values: a resistor (its index in the family's component order), C, or
// the shunt capacitor.
struct ComponentRef {
  enum class Kind { Resistor, CapacitorC, ShuntCapacitor };
  Kind kind;
  int resistor = 0;
  int shares = -1;  // the resistor read while `resistor` holds 0 (a place of its own), or none

  static constexpr ComponentRef resistorAt(int index) { return {Kind::Resistor, index}; }
  // A place that takes `shared`'s value unless a set gives it its own at `index`.
  static constexpr ComponentRef ownResistorAt(int index, int shared) { return {Kind::Resistor, index, shared}; }
  static constexpr ComponentRef capacitorC() { return {Kind::CapacitorC}; }
  static constexpr ComponentRef shuntCapacitor() { return {Kind::ShuntCapacitor}; }
  bool isResistor() const { return kind == Kind::Resistor; }
};

float valueOf(const DesignValues& values, ComponentRef ref);

}  // namespace quorvel
