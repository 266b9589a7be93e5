#pragma once
// The text schematic of a designed cascade in box characters: stage after stage, left to
// right, each part named as in the parts list (R1, C1, ...; amplifiers E1, ...), wrapped to
// 80 columns (a row ends at a node name, and the next row starts from it). A resistor is its
// name in the wire (─R1─, or ┃ R1 upright), a capacitor its name between plates (┤C1├, or
// ╪ C1 upright), ╧ is ground and a box with + and - an op-amp. Every stage's output is named
// as the netlist and the op-amp needs name it (o1, o2a, ... out): at a row's end, or above
// or below the wire where it enters the next stage.

#include <string>
#include <vector>

#include "analysis/circuit.h"
#include "synthesis/filter_design.h"

namespace quorvel {

inline constexpr int kSchematicColumns = 80;

// `whole`: the cascade's circuit, its parts in the stages' order.
std::string cascadeSchematic(const Circuit& whole, const std::vector<StageValues>& stages);

}  // namespace quorvel
