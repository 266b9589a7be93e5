#pragma once
// A family routine run against scripted keys on a virtual console, for the band-pass and
// band-reject tests.

#include <string>
#include <string_view>
#include <vector>

#include "support/family_run.h"

namespace quorvel {

// Both families are entered with the frequency word "center", as the main menu sets it.
struct BandDialogueRun : FamilyRun {
  BandDialogueRun(FamilyRoutine routine, std::string_view keys)
      : FamilyRun(routine, "center", keys) {}
};

using Label = Cells;
inline void expectLabels(const FamilyRun& run, const std::vector<Label>& labels) {
  expectCells(run, labels);
}

// A framed screen drawn as rows 1 to 23; rows 24 and 25 are blank.
inline std::string framedScreen(std::string_view rows1to23) {
  return std::string(rows1to23) + "\n\n";
}

}  // namespace quorvel
