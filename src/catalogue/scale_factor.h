#pragma once
// The scale factor K = 100 / (f x C) that turns every coefficient into kilohms.

#include "catalogue/arithmetic_error.h"

namespace quorvel {

inline constexpr float kScaleNumerator = 100.0f;

// K = 100 / (f x C): the product and the quotient in extended precision, stored once.
// f x C = 0 is a division by zero; a K beyond binary32 an overflow (both at
// Field::ScaleFactor).
Result<float> computeScaleK(float frequencyHz, float capacitorC);

}  // namespace quorvel
