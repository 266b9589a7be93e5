#include "console/frame.h"

namespace quorvel {

namespace {
constexpr int kFrameLastColumn = 79;
constexpr int kFrameInsideRows = 21;  // rows 2 to 22
constexpr int kBorderLength = 77;     // columns 2 to 78
}  // namespace

void drawFrame(Console& console) {
  console.clear();
  console.print("╔");
  for (int i = 0; i < kBorderLength; ++i) console.print("═");
  console.printLine("╗");
  for (int i = 0; i < kFrameInsideRows; ++i) {
    console.print("║");
    console.locate(console.row(), kFrameLastColumn);
    console.printLine("║");
  }
  console.print("╚");
  for (int i = 0; i < kBorderLength; ++i) console.print("═");
  console.printLine("╝");
  console.locate(1, 16);
  console.printLine(" Quorvel V1.5 ");
}

}  // namespace quorvel
