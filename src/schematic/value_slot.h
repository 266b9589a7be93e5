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

// A cell given relative to a drawing's origin.
struct CellOffset {
  int row;
  int column;

  constexpr ScreenCell from(int originRow, int originColumn) const {
    return {originRow + row, originColumn + column};
  }
};

// `width` blank cells of one row, starting at `first`.
struct SlotGap {
  CellOffset first;
  int width;

  constexpr ScreenCell firstCell(int originRow, int originColumn) const {
    return first.from(originRow, originColumn);
  }
};

// A slot whose drawing also fixes where its label starts (the label's sign place).
struct SallenKeySlot {
  SlotGap gap;
  CellOffset label;

  constexpr ScreenCell labelAt(int originRow, int originColumn) const {
    return label.from(originRow, originColumn);
  }
};

}  // namespace quorvel
