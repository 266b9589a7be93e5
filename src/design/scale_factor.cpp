#include "design/scale_factor.h"

#include "design/single_precision.h"

namespace quorvel {

float computeScaleK(Console& console, float frequencyHz, float capacitorC) {
  const Extended product = extend(frequencyHz) * extend(capacitorC);
  if (product == 0) {
    console.stopWithError("Division by zero",
                          " in the scale factor 100 / (f x C): C or f is zero");
  }
  const Extended k = extend(kScaleNumerator) / product;
  if (!fitsSingle(k)) {
    console.stopWithError("Overflow", " in the scale factor 100 / (f x C): f x C is too small");
  }
  return store(k);
}

}  // namespace quorvel
