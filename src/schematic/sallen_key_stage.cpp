#include "schematic/sallen_key_stage.h"

#include "schematic/primitives.h"

namespace quorvel {

void drawSallenKeyStage(Console& console, int row, int col) {
  drawOpAmp(console, row, col);

  // Input lead, the two series gaps with the junction between them, on to the "+" input.
  console.locate(row + 1, col - 30);
  drawHorizontalRun(console, 2);
  printBlanks(console, 7);
  drawHorizontalRun(console, 3);
  printBlanks(console, 7);
  drawHorizontalRun(console, 11);

  // Feedback branch: up from the junction and along the top wire to the output column.
  drawVerticalRunFrom(console, row - 2, col - 19, 3);
  console.locate(row + 1, col - 19);
  console.printLine("┴");
  console.locate(row - 2, col - 19);
  console.print("┌");
  drawHorizontalRun(console, 7);
  printBlanks(console, 8);
  drawHorizontalRun(console, 9);
  console.printLine("┐");

  // Shunt branch: down from the "+" input, through its gap, towards the ground line.
  console.locate(row + 1, col - 10);
  console.print("┬");
  console.locate(row + 2, col - 10);
  drawVerticalRunFrom(console, row + 2, col - 10, 5);
  console.locate(row + 7, col - 11);
  printBlanks(console, 2);
  drawVerticalRunFrom(console, row + 8, col - 10, 3);

  // The "-" input wire turning down to the inverting node and the gain-ground gap.
  console.locate(row + 4, col - 4);
  drawHorizontalRun(console, 4);
  console.locate(row + 4, col - 4);
  console.print("┌");
  drawVerticalRunFrom(console, row + 5, col - 4, 4);
  console.locate(row + 9, col - 5);
  printBlanks(console, 2);
  drawVerticalRunFrom(console, row + 11, col - 4, 1);

  // Ground line and ground symbol.
  console.locate(row + 11, col - 10);
  console.print("└");
  drawHorizontalRun(console, 5);
  console.print("┤");
  drawGround(console, row + 12, col - 4);

  // Gain feedback from the inverting node to the output column, and the output column.
  console.locate(row + 7, col - 4);
  console.print("├");
  drawHorizontalRun(console, 2);
  printBlanks(console, 6);
  drawHorizontalRun(console, 1);
  drawVerticalRunFrom(console, row - 1, col + 6, 8);
  console.locate(row + 7, col + 6);
  console.printLine("┘");
  drawVerticalRunFrom(console, row + 10, col - 4, 1);
}

void drawSallenKeyPair(Console& console, int row1, int col1, int row2, int col2) {
  drawSallenKeyStage(console, row1, col1);
  drawSallenKeyStage(console, row2, col2);
}

}  // namespace quorvel
