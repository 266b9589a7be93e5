#pragma once
// The program's arithmetic in one place: every stored value is an IEEE 754 binary32 number; a
// formula is evaluated from its stored operands in x87 extended precision (64-bit significand,
// round to nearest) and rounded to binary32 once, when it is stored. Display rounding depends on
// this (53.85 must show as 53.8), so every computation of a component value goes through here.

#include <cmath>
#include <limits>

namespace quorvel {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "Quorvel stores values as IEEE 754 binary32: this platform's float is not that");
static_assert(std::numeric_limits<long double>::digits == 64,
              "Quorvel evaluates formulas in x87 extended precision (64-bit significand): this "
              "platform's long double is a different format and would print different digits");

using Extended = long double;

inline Extended extend(float x) { return static_cast<Extended>(x); }

// The one rounding of a formula's result to binary32, when it is stored.
inline float store(Extended x) { return static_cast<float>(x); }

// True when x, once stored, is a finite binary32 value (no overflow to infinity).
inline bool fitsSingle(Extended x) { return std::isfinite(store(x)); }

}  // namespace quorvel
