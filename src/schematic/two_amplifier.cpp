#include "schematic/two_amplifier.h"

#include "schematic/mfb_stage.h"
#include "schematic/primitives.h"

namespace quorvel {

namespace {

// The stage and the second amplifier with its ground, coupling branch and feedback loop.
// drawMfbStage leaves `row` one above the entry row; every position after it is placed from
// that lowered row (row + 1 is the entry row).
void drawStageAndSecondAmplifier(Console& console, int& row, int col) {
  drawMfbStage(console, row, col);

  // Second amplifier, inverting input on top as on the first.
  drawOpAmp(console, row + 1, col + 30);
  console.locate(row + 2, col + 31);
  console.print("-");
  console.locate(row + 5, col + 31);
  console.print("+");

  // Non-inverting input to ground; the lead runs into the amplifier's edge column.
  console.locate(row + 5, col + 26);
  drawHorizontalRun(console, 5);
  drawVerticalRunFrom(console, row + 6, col + 26, 3);
  console.locate(row + 5, col + 26);
  console.printLine("┌");
  drawGround(console, row + 9, col + 26);

  // Coupling branch from the first amplifier's output wire to the inverting input.
  console.locate(row + 2, col + 6);
  console.print("├");
  drawHorizontalRun(console, 10);
  printBlanks(console, 7);
  drawHorizontalRun(console, 6);
  console.locate(row + 2, col + 26);
  console.print("┴");

  // Feedback loop from the inverting-input node to the output wire.
  drawVerticalRunFrom(console, row - 3, col + 26, 5);
  console.locate(row - 3, col + 26);
  console.print("┌");
  drawHorizontalRun(console, 1);
  printBlanks(console, 7);
  drawHorizontalRun(console, 1);
  console.print("┐");
  drawVerticalRunFrom(console, row - 2, col + 36, 6);
}

}  // namespace

void drawPositiveFeedbackBandPass(Console& console, int& row, int col) {
  drawStageAndSecondAmplifier(console, row, col);

  // From the second amplifier's output back over the top to the input node.
  console.locate(row - 3, col - 16);
  console.print("├");
  drawVerticalRunFrom(console, row - 5, col - 16, 2);
  console.locate(row - 5, col - 16);
  console.print("┌");
  drawHorizontalRun(console, 25);
  printBlanks(console, 8);
  drawHorizontalRun(console, 18);
  console.print("┐");
  drawVerticalRunFrom(console, row - 4, col + 36, 1);
  console.locate(row - 3, col + 36);
  console.print("┤");
}

void drawBandReject(Console& console, int& row, int col) {
  drawStageAndSecondAmplifier(console, row, col);

  // From the circuit input over the top to the second amplifier's summing node.
  console.locate(row + 2, col - 25);
  console.print("┴");
  drawVerticalRunFrom(console, row - 5, col - 25, 7);
  console.locate(row - 5, col - 25);
  console.print("┌");
  drawHorizontalRun(console, 35);
  printBlanks(console, 8);
  drawHorizontalRun(console, 7);
  console.print("┐");
  drawVerticalRunFrom(console, row - 4, col + 26, 1);
  console.locate(row - 3, col + 26);
  console.print("├");
}

}  // namespace quorvel
