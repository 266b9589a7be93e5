#include "dialogue/band_result_screen.h"

#include "console/frame.h"
#include "dialogue/result_values.h"
#include "dialogue/value_label.h"

namespace quorvel {

void showBandResultScreen(Program& program, const ChosenDesign& chosen, StageDrawing draw,
                          std::span<const ValueLabel> labels) {
  Console& console = program.console;
  const ResultValues result = resultValues(program, chosen);
  drawFrame(console);
  int row = 10;  // the drawing lowers it; nothing reads it afterwards
  const int col = 30;
  draw(console, row, col);
  for (const ValueLabel& label : labels) printValueLabel(console, label.at, result.values, label.component);
  printRealisedLine(console, result);
}

}  // namespace quorvel
