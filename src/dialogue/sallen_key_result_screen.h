#pragma once
// The result screen of a low-pass or high-pass design: the frame, one Sallen-Key stage or two
// side by side, and each stage's six value labels at its slots' label positions.

#include "console/console.h"
#include "catalogue/component_values.h"
#include "dialogue/chosen_design.h"
#include "dialogue/program.h"

namespace quorvel {

// What each of a stage's six slots shows. A resistor is given by its index within the stage
// (design/component_order.h); the second stage shows the resistor four places on.
struct StageContents {
  ComponentRef series1;       // input lead to the junction
  ComponentRef series2;       // junction to the non-inverting input
  ComponentRef gainGround;
  ComponentRef gainFeedback;
  ComponentRef feedback;      // junction to the output
  ComponentRef shunt;         // non-inverting input to ground
};

// Computes the design's values (an overflow stops the run before anything is drawn), then the
// framed screen with the stage or stages, every value label and, with a value set named on the
// command line, the line that says what it realises.
void showSallenKeyResultScreen(Program& program, const ChosenDesign& chosen,
                               const StageContents& contents);

}  // namespace quorvel
