#pragma once
// The screen every design dialogue starts with: C at row 10, the cutoff or center frequency at
// row 12, then K. Families ask their own questions from row 14 on.

#include <string_view>

#include "console/console.h"

namespace quorvel {

struct CapacitorAndFrequency {
  float capacitorC;   // microfarads, as typed
  float frequencyHz;  // hertz, as typed
  float scaleK;       // 100 / (f x C)
};

// `frequencyWord` is the family's: "cutoff" or "center". An arithmetic error in K stops the
// run once the frequency is answered.
CapacitorAndFrequency askCapacitorAndFrequency(Console& console, std::string_view frequencyWord);

}  // namespace quorvel
