#pragma once
// The 117 designs, one constant table per family, each in the order its family lists them.

#include <span>

#include "catalogue/design_entry.h"

namespace quorvel {

std::span<const DesignEntry> lowPassDesigns();     // 32 designs
std::span<const DesignEntry> highPassDesigns();    // 33 designs
std::span<const DesignEntry> bandPassDesigns();    // 25 designs
std::span<const DesignEntry> bandRejectDesigns();  // 27 designs

}  // namespace quorvel
