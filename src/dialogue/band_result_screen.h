#pragma once
// The result screen of a band-pass or band-reject design: the values, the frame, the drawing
// at (10, 30) and the value labels.

#include <span>

#include "console/console.h"
#include "catalogue/component_values.h"
#include "dialogue/chosen_design.h"
#include "dialogue/program.h"
#include "schematic/value_slot.h"

namespace quorvel {

// One value label: where it starts and which value it shows.
struct ValueLabel {
  ScreenCell at;
  ComponentRef component;
};

// A drawing placed at an origin; it lowers the row variable it is given by one.
using StageDrawing = void (*)(Console&, int& row, int col);

// Computes the design's values (stopping with "Overflow" before anything is drawn), then draws
// the framed result screen and prints the labels in their order (later labels overwrite
// earlier ones where they meet) and, with a value set named on the command line, the line that
// says what it realises.
void showBandResultScreen(Program& program, const ChosenDesign& chosen, StageDrawing draw,
                          std::span<const ValueLabel> labels);

}  // namespace quorvel
