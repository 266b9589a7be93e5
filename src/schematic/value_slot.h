#pragma once
// Value slots: the blank gaps that a drawing leaves in its wires, where the family prints a
// component's value label afterwards. Every position is an offset from the drawing's origin
// as its caller passed it in.

namespace quorvel {

struct ScreenCell {
  int row;
  int column;
  friend constexpr bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// `width` blank cells of one row, starting at the given offsets.
struct SlotGap {
  int rowOffset;
  int columnOffset;
  int width;

  constexpr ScreenCell firstCell(int originRow, int originColumn) const {
    return {originRow + rowOffset, originColumn + columnOffset};
  }
};

// A slot whose drawing also fixes where its label starts (the label's sign place).
struct SallenKeySlot {
  SlotGap gap;
  int labelRowOffset;
  int labelColumnOffset;

  constexpr ScreenCell labelAt(int originRow, int originColumn) const {
    return {originRow + labelRowOffset, originColumn + labelColumnOffset};
  }
};

}  // namespace quorvel
