#include "dialogue/band_result_screen.h"

#include "console/frame.h"
#include "dialogue/design_stop.h"
#include "dialogue/value_label.h"

namespace quorvel {

void showBandResultScreen(Console& console, const ChosenDesign& chosen, StageDrawing draw,
                          std::span<const ValueLabel> labels) {
  const DesignValues values = valueOrStop(
      console,
      computeComponentValues(*chosen.design, chosen.answers.scaleK, chosen.answers.capacitorC));
  drawFrame(console);
  int row = 10;  // the drawing lowers it; nothing reads it afterwards
  const int col = 30;
  draw(console, row, col);
  for (const ValueLabel& label : labels) printValueLabel(console, label.at, values, label.component);
}

}  // namespace quorvel
