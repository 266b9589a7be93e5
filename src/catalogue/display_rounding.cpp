#include "catalogue/display_rounding.h"

#include <cmath>

#include "catalogue/single_precision.h"

namespace quorvel {

// Each band scales, adds one half and takes the floor in extended precision: passing the
// scaled value through binary32 on the way would turn 53.85 (held as 53.849998...) into 53.9.
float roundForDisplay(float x) {
  const Extended v = extend(x);
  if (x < 1) return store(std::floor(1000 * v + 0.5L) / 1000);
  if (x < 10) return store(std::floor(100 * v + 0.5L) / 100);
  if (x < 100) return store(std::floor(10 * v + 0.5L) / 10);
  if (x < 1000) return store(std::floor(v + 0.5L));
  return store(std::floor(v));
}

}  // namespace quorvel
