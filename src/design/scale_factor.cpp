#include "design/scale_factor.h"

#include "design/single_precision.h"

namespace quorvel {

Computed<float> computeScaleK(float frequencyHz, float capacitorC) {
  constexpr DesignStep kStep = DesignStep::ScaleFactor;
  const Extended product = extend(frequencyHz) * extend(capacitorC);
  if (product == 0) return ArithmeticError{ArithmeticFault::DivisionByZero, kStep};
  const Extended k = extend(kScaleNumerator) / product;
  if (!fitsSingle(k)) return ArithmeticError{ArithmeticFault::Overflow, kStep};
  return store(k);
}

}  // namespace quorvel
