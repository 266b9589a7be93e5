#include "catalogue/design_catalogue.h"

#include "catalogue/design_tables.h"

namespace quorvel {

std::array<FamilyTable, 4> familyTables() {
  return {{{Family::LowPass, "Low-pass", lowPassDesigns()},
           {Family::HighPass, "High-pass", highPassDesigns()},
           {Family::BandPass, "Band-pass", bandPassDesigns()},
           {Family::BandReject, "Band-reject", bandRejectDesigns()}}};
}

const DesignEntry* designWithLabel(std::string_view label) {
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      if (entry.label == label) return &entry;
    }
  }
  return nullptr;
}

}  // namespace quorvel
