#pragma once
// The scale factor K = 100 / (f x C) that turns every coefficient into kilohms.

#include "console/console.h"

namespace quorvel {

inline constexpr float kScaleNumerator = 100.0f;

// K = 100 / (f x C): the product and the quotient in extended precision, stored once.
// f x C = 0 stops the run with "Division by zero"; a K beyond binary32 with "Overflow".
float computeScaleK(Console& console, float frequencyHz, float capacitorC);

}  // namespace quorvel
