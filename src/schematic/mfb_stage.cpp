#include "schematic/mfb_stage.h"

#include "schematic/primitives.h"

namespace quorvel {

void drawMfbStage(Console& console, int& row, int col) {
  // The amplifier with its inputs swapped: inverting on top.
  drawOpAmp(console, row, col);
  console.locate(row + 1, col + 1);
  console.print("-");
  console.locate(row + 4, col + 1);
  console.print("+");

  // Non-inverting input to ground.
  console.locate(row + 4, col - 5);
  drawHorizontalRun(console, 5);
  drawVerticalRunFrom(console, row + 5, col - 5, 3);
  console.locate(row + 4, col - 5);
  console.print("┌");
  drawGround(console, row + 8, col - 5);

  // Input lead, input node and the series-capacitor gap into the inverting input.
  console.locate(row + 1, col - 25);
  drawHorizontalRun(console, 1);
  printBlanks(console, 7);
  drawHorizontalRun(console, 3);
  printBlanks(console, 9);
  drawHorizontalRun(console, 5);
  console.locate(row + 1, col - 16);
  console.print("┼");

  // Input node down through the shunt gap to ground, and up to the top wire.
  drawVerticalRunFrom(console, row + 2, col - 16, 2);
  drawVerticalRunFrom(console, row + 5, col - 16, 3);
  drawGround(console, row + 8, col - 16);
  drawVerticalRunFrom(console, row - 3, col - 16, 4);

  // Feedback-resistor branch above the inverting-input junction. The second run is drawn on
  // the caller's own row, which is one lower from here on.
  drawVerticalRunFrom(console, row - 3, col - 3, 2);
  drawVerticalRun(console, row, col - 3, 2);
  console.locate(row + 2, col - 3);
  console.print("┴");

  // Top wire with the feedback-capacitor gap, and the output wire down to the tip.
  console.locate(row - 3, col - 16);
  console.print("┌");
  drawHorizontalRun(console, 2);
  printBlanks(console, 9);
  drawHorizontalRun(console, 1);
  console.print("┬");
  drawHorizontalRun(console, 8);
  console.print("┐");
  drawVerticalRunFrom(console, row - 2, col + 6, 6);
}

}  // namespace quorvel
