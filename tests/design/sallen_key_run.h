#pragma once
// The low-pass or high-pass family run against scripted keys on a virtual console, as the main
// menu enters it (frequency word "cutoff").

#include <string>
#include <string_view>

#include "support/family_run.h"

namespace quorvel {

// The low-pass and high-pass families are entered with the frequency word "cutoff".
struct SallenKeyRun : FamilyRun {
  SallenKeyRun(FamilyRoutine routine, std::string_view keys) : FamilyRun(routine, "cutoff", keys) {}
};

// A result screen as it stands while the closing sequence waits, less that
// sequence's own "Hit <Enter> to continue ..." line: the screen as the family leaves it.
inline std::string withoutFinishLine(std::string_view picture) {
  std::string screen(picture);
  const std::string_view line = "Hit <Enter> to continue ...";
  const auto at = screen.find(line);
  if (at != std::string::npos) screen.replace(at, line.size(), std::string(line.size(), ' '));
  return screen;
}

}  // namespace quorvel
