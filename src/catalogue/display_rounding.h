#pragma once
// The rounding every resistor value goes through before it is shown, in five bands:
// three decimals below 1 (negatives included), two below 10, one below 100, whole kilohms
// below 1000 (halves up), and whole kilohms cut off from 1000 on.

namespace quorvel {

float roundForDisplay(float x);

}  // namespace quorvel
