#include "catalogue/scale_factor.h"

#include "catalogue/single_precision.h"

namespace quorvel {

Result<float> computeScaleK(float frequencyHz, float capacitorC) {
  constexpr Field kStep = Field::ScaleFactor;
  const Extended product = extend(frequencyHz) * extend(capacitorC);
  if (product == 0) return Refusal::arithmetic(kStep, ArithmeticFault::DivisionByZero);
  const Extended k = extend(kScaleNumerator) / product;
  if (!fitsSingle(k)) return Refusal::arithmetic(kStep, ArithmeticFault::Overflow);
  return store(k);
}

}  // namespace quorvel
