#include "schematic/mfb_stage.h"

#include <gtest/gtest.h>

#include "console/virtual_backend.h"
#include "schematic/drawing_pictures.h"

namespace quorvel {
namespace {

using testing::cellText;
using testing::screenOf;

// The unlabeled stage; its first line is row R - 4, its first column C - 25.
constexpr const char* kStage = R"(
         ┌──         ─┬────────┐
         │            │        │
         │            │        │
         │                     │
         │            │  │\    │
─       ─┼─         ──┴──│- \  │
         │               │    \│
         │               │    /
                    ┌────│+ /
         │          │    │/
         │          │
         │          │
       ──┴──      ──┴──
        ───        ───
         ─          ─)";

TEST(DrawMfbStage, MatchesThePictureAndLowersTheCallersRow) {
  const ScreenCell origins[] = {{10, 30}, {12, 41}};
  for (const auto& [originRow, originCol] : origins) {
    SCOPED_TRACE(::testing::Message() << "origin " << originRow << "," << originCol);
    VirtualBackend backend;
    Console console(backend);
    int row = originRow;
    drawMfbStage(console, row, originCol);
    EXPECT_EQ(originRow - 1, row);
    EXPECT_EQ(screenOf({{kStage, originRow - 4, originCol - 25}}).text(),
              console.screen().text());
  }
}

TEST(DrawMfbStage, SecondCallOnTheSameRowVariableDrawsOneRowHigher) {
  VirtualBackend backend;
  Console console(backend);
  int row = 10;
  drawMfbStage(console, row, 30);
  drawMfbStage(console, row, 62);
  EXPECT_EQ(8, row);
  EXPECT_EQ(screenOf({{kStage, 6, 5}, {kStage, 5, 37}}).text(), console.screen().text());
}

struct NamedSlot {
  const char* name;
  SlotGap gap;
  bool printedBlank;  // the drawing prints blanks into the gap (it erases)
};

constexpr NamedSlot kSlots[] = {
    {"inputResistorSlot", inputResistorSlot, true},
    {"shuntResistorSlot", shuntResistorSlot, false},
    {"seriesCapacitorSlot", seriesCapacitorSlot, true},
    {"feedbackCapacitorSlot", feedbackCapacitorSlot, true},
    {"feedbackResistorSlot", feedbackResistorSlot, false},
};

TEST(MfbStageSlots, GapsAreBlankBreaksInTheWires) {
  VirtualBackend backend;
  Console console(backend);
  int row = 12;
  drawMfbStage(console, row, 41);
  for (const auto& s : kSlots) {
    EXPECT_TRUE(testing::gapBreaksWire(console.screen(), s.gap, 12, 41)) << s.name;
  }
}

TEST(MfbStageSlots, PrintedGapsAreErasedWhateverStoodThere) {
  VirtualBackend backend;
  Console console(backend);
  testing::coverScreen(console, '#');
  int row = 10;
  drawMfbStage(console, row, 30);
  for (const auto& s : kSlots) {
    const auto [gapRow, first] = s.gap.firstCell(10, 30);
    for (int col = first; col < first + s.gap.width; ++col) {
      EXPECT_EQ(s.printedBlank ? " " : "#", cellText(console.screen(), gapRow, col))
          << s.name << " column " << col;
    }
  }
}

}  // namespace
}  // namespace quorvel
