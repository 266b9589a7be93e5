#pragma once
// The screen every design dialogue starts with: C at row 10, the cutoff or center frequency at
// row 12, then K. Families ask their own questions from row 14 on.

#include "dialogue/program.h"

namespace quorvel {

// Reads program.frequencyWord; sets capacitorC, frequencyHz and scaleK.
void askCapacitorAndFrequency(Program& program);

}  // namespace quorvel
