#include "catalogue/component_values.h"

#include <cstddef>
#include <optional>

#include "catalogue/scale_factor.h"
#include "catalogue/single_precision.h"

namespace quorvel {

namespace {

// The value stored once, or nothing when it lies beyond binary32.
std::optional<float> storeComponent(Extended value) {
  if (!fitsSingle(value)) return std::nullopt;
  return store(value);
}

const Refusal kOverflow = Refusal::arithmetic(Field::ComponentValue, ArithmeticFault::Overflow);

}  // namespace

Result<DesignValues> computeComponentValues(const DesignEntry& entry, float scaleK,
                                              float capacitorC) {
  DesignValues values;
  values.capacitor = capacitorC;
  const Extended k = extend(scaleK);
  for (int i = 0; i < entry.coefficientCount; ++i) {
    const auto value = storeComponent(extend(entry.coefficients[static_cast<std::size_t>(i)]) * k);
    if (!value) return kOverflow;
    values.resistors[static_cast<std::size_t>(i)] = *value;
  }
  if (entry.openCircuit) {
    // 1E9 x (the reference resistor as stored) x K, in that order, stored once.
    const Extended reference =
        extend(values.resistors[static_cast<std::size_t>(entry.openCircuit->reference)]);
    const auto value = storeComponent(extend(openCircuitFactor) * reference * k);
    if (!value) return kOverflow;
    values.resistors[static_cast<std::size_t>(entry.openCircuit->resistor)] = *value;
  }
  if (entry.capacitorMultiple == 1) {
    values.shuntCapacitor = capacitorC;
  } else {
    const auto value =
        storeComponent(extend(static_cast<float>(entry.capacitorMultiple)) * extend(capacitorC));
    if (!value) return kOverflow;
    values.shuntCapacitor = *value;
  }
  return values;
}

Result<DesignValues> designValuesFor(const DesignEntry& entry, float capacitorC,
                                       float frequencyHz) {
  const Result<float> k = computeScaleK(frequencyHz, capacitorC);
  if (!k.ok()) return k.refusal();
  return computeComponentValues(entry, k.value(), capacitorC);
}

float valueOf(const DesignValues& values, ComponentRef ref) {
  switch (ref.kind) {
    case ComponentRef::Kind::Resistor: {
      const float own = values.resistors[static_cast<std::size_t>(ref.resistor)];
      return own == 0 && ref.shares >= 0 ? values.resistors[static_cast<std::size_t>(ref.shares)] : own;
    }
    case ComponentRef::Kind::CapacitorC: return values.capacitor;
    case ComponentRef::Kind::ShuntCapacitor: return values.shuntCapacitor;
  }
  return 0;
}

}  // namespace quorvel
