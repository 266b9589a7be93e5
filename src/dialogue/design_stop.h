#pragma once
// A design computation's arithmetic error as the run's stop: the fault's name, then where it
// arose in plain words.

#include "console/console.h"
#include "catalogue/arithmetic_error.h"

namespace quorvel {

// `refusal`: a fault of the scale factor or of a component value (design/arithmetic_error.h).
[[noreturn]] void stopWithDesignError(Console& console, const Refusal& refusal);

// The computed value, or the stop on its error.
template <class T>
const T& valueOrStop(Console& console, const Result<T>& computed) {
  if (!computed.ok()) stopWithDesignError(console, computed.refusal());
  return computed.value();
}

}  // namespace quorvel
