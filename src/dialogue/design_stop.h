#pragma once
// A design computation's arithmetic error as the run's stop: the fault's name, then where it
// arose in plain words.

#include "console/console.h"
#include "design/arithmetic_error.h"

namespace quorvel {

[[noreturn]] void stopWithDesignError(Console& console, const ArithmeticError& error);

// The computed value, or the stop on its error.
template <class T>
const T& valueOrStop(Console& console, const Computed<T>& computed) {
  if (!computed.ok()) stopWithDesignError(console, computed.error());
  return computed.value();
}

}  // namespace quorvel
