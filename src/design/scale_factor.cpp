#include "design/scale_factor.h"

#include "design/single_precision.h"

namespace quorvel {

Computed<float> computeScaleK(float frequencyHz, float capacitorC) {
  const Extended product = extend(frequencyHz) * extend(capacitorC);
  if (product == 0) return ArithmeticError{ArithmeticFault::DivisionByZero, DesignStep::ScaleFactor};
  const Extended k = extend(kScaleNumerator) / product;
  if (!fitsSingle(k)) return ArithmeticError{ArithmeticFault::Overflow, DesignStep::ScaleFactor};
  return store(k);
}

}  // namespace quorvel
