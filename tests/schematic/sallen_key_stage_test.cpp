/*
 * Checks the Sallen-Key stage drawing and its slots by drawing on a fresh virtual console and
 * reading the cells back. The picture is the reference for the whole screen, while chosen cells
 * are also held to literal coordinates, so an error made alike in picture and drawing can still
 * show. Gaps and label positions are relative to the same origin (R, C) that the drawing takes, so
 * a gap test must pass the same pair to both.
 */
#include "schematic/sallen_key_stage.h"

#include <gtest/gtest.h>

#include "console/virtual_backend.h"
#include "schematic/drawing_pictures.h"

namespace quorvel {
namespace {

using testing::cellText;
using testing::screenOf;

// The unlabeled stage; its first line is row R - 2, its first column C - 30.
constexpr const char* kStage = R"(
           ┌───────        ─────────┐
           │                        │
           │                  │\    │
──       ──┴       ─┬─────────│+ \  │
                    │         │    \│
                    │         │    /│
                    │     ┌───│- /  │
                    │     │   │/    │
                    │     │         │
                          ├──      ─┘
                    │     │
                    │
                    │     │
                    └─────┤
                        ──┴──
                         ───
                          ─)";

TEST(DrawSallenKeyStage, MatchesThePictureAtEachOrigin) {
  // Origin (3, 31) is the tightest: the picture then starts at row 3 - 2 = 1 and column 31 - 30 =
  // 1, the top left cell of the screen.
  const ScreenCell origins[] = {{5, 35}, {7, 40}, {3, 31}};
  for (const auto& [row, col] : origins) {
    SCOPED_TRACE(::testing::Message() << "origin " << row << "," << col);
    // A new backend for each origin, since cells left by the previous drawing would fail the
    // whole-screen comparison.
    VirtualBackend backend;
    Console console(backend);
    drawSallenKeyStage(console, row, col);
    EXPECT_EQ(screenOf({{kStage, row - 2, col - 30}}).text(), console.screen().text());
  }
}

TEST(DrawSallenKeyStage, LandmarksAtTheSecondOrderOrigin) {
  VirtualBackend backend;
  Console console(backend);
  drawSallenKeyStage(console, 5, 35);
  struct Landmark {
    int row, col;
    // A string and not a char, because a box-drawing character takes three bytes in UTF-8.
    const char* glyph;
  };
  const Landmark landmarks[] = {
      {5, 35, "│"}, {5, 36, "\\"}, {17, 31, "┴"}, {3, 41, "┐"}, {12, 41, "┘"},
      {12, 25, " "},  // the shunt gap breaks the wire in column C - 10
      {14, 31, " "},  // the gain-ground gap breaks the wire in column C - 4
  };
  for (const auto& m : landmarks) {
    EXPECT_EQ(m.glyph, cellText(console.screen(), m.row, m.col)) << m.row << "," << m.col;
  }
}

TEST(DrawSallenKeyPair, DrawsBothStagesSideBySideWithoutOverlap) {
  VirtualBackend backend;
  Console console(backend);
  // A picture is 37 columns wide. The first starts at 34 - 30 = 4 and fills columns 4 to 40, the
  // second starts at 71 - 30 = 41, so they touch without sharing a cell.
  drawSallenKeyPair(console, 5, 34, 5, 71);
  EXPECT_EQ(screenOf({{kStage, 3, 4}, {kStage, 3, 41}}).text(), console.screen().text());
  // The first stage's output column, continued by the second stage's input lead.
  EXPECT_EQ("┐", cellText(console.screen(), 3, 40));
  EXPECT_EQ("┘", cellText(console.screen(), 12, 40));
  EXPECT_EQ("│", cellText(console.screen(), 6, 40));
  EXPECT_EQ("─", cellText(console.screen(), 6, 41));
  EXPECT_EQ("─", cellText(console.screen(), 6, 42));
}

struct NamedSlot {
  const char* name;
  SallenKeySlot slot;
};

constexpr NamedSlot kSlots[] = {
    {"series1Slot", series1Slot},   {"series2Slot", series2Slot},
    {"feedbackSlot", feedbackSlot}, {"shuntSlot", shuntSlot},
    {"gainGroundSlot", gainGroundSlot}, {"gainFeedbackSlot", gainFeedbackSlot},
};

TEST(SallenKeySlots, GapsAreBlankBreaksInTheWires) {
  VirtualBackend backend;
  Console console(backend);
  drawSallenKeyStage(console, 7, 40);
  for (const auto& s : kSlots) {
    EXPECT_TRUE(testing::gapBreaksWire(console.screen(), s.slot.gap, 7, 40)) << s.name;
  }
}

TEST(SallenKeySlots, GapsAreErasedWhateverStoodThere) {
  VirtualBackend backend;
  Console console(backend);
  // Must come before the drawing. On a blank screen a gap that is skipped looks like one that is
  // printed; here a skipped cell would keep its '#'.
  testing::coverScreen(console, '#');
  drawSallenKeyStage(console, 7, 40);
  for (const auto& s : kSlots) {
    const auto [row, first] = s.slot.gap.firstCell(7, 40);
    for (int col = first; col < first + s.slot.gap.width; ++col) {
      EXPECT_EQ(" ", cellText(console.screen(), row, col)) << s.name << " column " << col;
    }
  }
}

// The label positions the families print at, for the second-order origin (5, 35) and for
// the right-hand stage of the fourth-order pair (5, 71).
TEST(SallenKeySlots, LabelPositionsForTheFamiliesOrigins) {
  struct Case {
    SallenKeySlot slot;
    const char* name;
    ScreenCell secondOrder, rightStage;
  };
  // The origins share row 5 and lie 36 columns apart, so each right-hand label is the left one
  // moved by 36: series1Slot goes from column 6 to 42.
  const Case cases[] = {
      {series1Slot, "series1Slot", {6, 6}, {6, 42}},
      {series2Slot, "series2Slot", {6, 17}, {6, 53}},
      {gainGroundSlot, "gainGroundSlot", {14, 29}, {14, 65}},
      {gainFeedbackSlot, "gainFeedbackSlot", {12, 33}, {12, 69}},
      {feedbackSlot, "feedbackSlot", {3, 22}, {3, 58}},
      {shuntSlot, "shuntSlot", {12, 21}, {12, 57}},
  };
  for (const auto& tc : cases) {
    EXPECT_EQ(tc.secondOrder, tc.slot.labelAt(5, 35)) << tc.name;
    EXPECT_EQ(tc.rightStage, tc.slot.labelAt(5, 71)) << tc.name;
  }
}

}  // namespace
}  // namespace quorvel
