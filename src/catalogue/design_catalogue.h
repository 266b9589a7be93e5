#pragma once
// The four design tables seen as one list, for looking a design up by its label.

#include <array>
#include <span>
#include <string_view>

#include "catalogue/design_entry.h"

namespace quorvel {

struct FamilyTable {
  Family family;
  std::string_view title;  // "Low-pass", ...
  std::span<const DesignEntry> designs;
};

// The four families in the main menu's order.
std::array<FamilyTable, 4> familyTables();

// The design with this label, or nullptr.
const DesignEntry* designWithLabel(std::string_view label);

}  // namespace quorvel
