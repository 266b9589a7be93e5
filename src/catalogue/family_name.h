#pragma once
// A family's name in words: "low-pass", "high-pass", "band-pass", "band-reject".

#include "catalogue/design_entry.h"

namespace quorvel {

const char* familyName(Family family);

}  // namespace quorvel
