/*
 * Holds the two-amplifier band-pass and band-reject drawings to their pictures, and the slots of
 * each to the gaps in its wires. A table pairs each draw function with its picture and slot list,
 * and the tests walk that table with a fresh console for each drawing. The draw functions take the
 * row by reference and leave it one less, so expected positions are worked out from the origin
 * passed in, not from the variable after the call.
 */
#include "schematic/two_amplifier.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/virtual_backend.h"
#include "schematic/drawing_pictures.h"
#include "schematic/mfb_stage.h"

namespace quorvel {
namespace {

using testing::cellText;
using testing::screenOf;

// The unlabeled drawings; the first line is row R - 6, the first column C - 29.
constexpr const char* kPositiveFeedbackBandPass = R"(
             ┌─────────────────────────        ──────────────────┐
             │                                                   │
             ├──         ─┬────────┐                   ┌─       ─┤
             │            │        │                   │         │
             │            │        │                   │         │
             │                     │                   │         │
             │            │  │\    │                   │   │\    │
    ─       ─┼─         ──┴──│- \  ├──────────       ──┴───│- \  │
             │               │    \│                       │    \│
             │               │    /                        │    /
                        ┌────│+ /                      ┌────+ /
             │          │    │/                        │   │/
             │          │                              │
             │          │                              │
           ──┴──      ──┴──                          ──┴──
            ───        ───                            ───
             ─          ─                              ─)";

// The outer wire is what sets this apart from the picture above. Here it runs from the input at
// the left edge to the second op-amp's minus input; there it joins the first stage's input
// junction to the second op-amp's output.
constexpr const char* kBandReject = R"(
    ┌───────────────────────────────────        ───────┐
    │                                                  │
    │        ┌──         ─┬────────┐                   ├─       ─┐
    │        │            │        │                   │         │
    │        │            │        │                   │         │
    │        │                     │                   │         │
    │        │            │  │\    │                   │   │\    │
    ┴       ─┼─         ──┴──│- \  ├──────────       ──┴───│- \  │
             │               │    \│                       │    \│
             │               │    /                        │    /
                        ┌────│+ /                      ┌────+ /
             │          │    │/                        │   │/
             │          │                              │
             │          │                              │
           ──┴──      ──┴──                          ──┴──
            ───        ───                            ───
             ─          ─                              ─)";

// Holds a bare SlotGap, since these tests check gaps and no label positions.
struct NamedSlot {
  const char* name;
  SlotGap gap;
};

// The row parameter of draw is a non-const reference, so a caller needs an int variable of its own
// that may change.
struct Drawing {
  const char* name;
  void (*draw)(Console&, int&, int);
  const char* picture;
  std::vector<NamedSlot> slots;
};

// The slots common to both drawings. This must stay defined above kDrawings: withSlot copies it
// while kDrawings is being initialised, and such objects in one source file are initialised in the
// order of their definitions.
const std::vector<NamedSlot> kStageSlots = {
    {"inputResistorSlot", inputResistorSlot},
    {"shuntResistorSlot", shuntResistorSlot},
    {"seriesCapacitorSlot", seriesCapacitorSlot},
    {"feedbackCapacitorSlot", feedbackCapacitorSlot},
    {"feedbackResistorSlot", feedbackResistorSlot},
    {"couplingResistorSlot", couplingResistorSlot},
    {"secondFeedbackResistorSlot", secondFeedbackResistorSlot},
};

// Works on a copy, so the slot added for one drawing does not turn up in the other's list.
std::vector<NamedSlot> withSlot(NamedSlot extra) {
  std::vector<NamedSlot> slots = kStageSlots;
  slots.push_back(extra);
  return slots;
}

const Drawing kDrawings[] = {
    {"drawPositiveFeedbackBandPass", drawPositiveFeedbackBandPass, kPositiveFeedbackBandPass,
     withSlot({"positiveFeedbackResistorSlot", positiveFeedbackResistorSlot})},
    {"drawBandReject", drawBandReject, kBandReject,
     withSlot({"inputSummingResistorSlot", inputSummingResistorSlot})},
};

TEST(TwoAmplifierDrawings, MatchThePictureAndLowerTheCallersRow) {
  // From (10, 30) the picture starts at row 10 - 6 = 4 and column 30 - 29 = 1, the left edge of
  // the screen; the second origin moves it both down and right.
  const ScreenCell origins[] = {{10, 30}, {12, 41}};
  for (const auto& d : kDrawings) {
    for (const auto& [originRow, originCol] : origins) {
      SCOPED_TRACE(::testing::Message() << d.name << " at " << originRow << "," << originCol);
      VirtualBackend backend;
      Console console(backend);
      // A copy, because the draw call changes it while the checks below still need the origin.
      int row = originRow;
      d.draw(console, row, originCol);
      EXPECT_EQ(originRow - 1, row);
      EXPECT_EQ(screenOf({{d.picture, originRow - 6, originCol - 29}}).text(),
                console.screen().text());
    }
  }
}

TEST(TwoAmplifierDrawings, GapsAreBlankBreaksInTheWires) {
  for (const auto& d : kDrawings) {
    VirtualBackend backend;
    Console console(backend);
    int row = 10;
    d.draw(console, row, 30);
    for (const auto& s : d.slots) {
      // This covers the one-cell gaps as well. From this origin, for example, the blank at row 9,
      // column 27 has wire above it in row 8 and below it in row 10.
      EXPECT_TRUE(testing::gapBreaksWire(console.screen(), s.gap, 10, 30))
          << d.name << " " << s.name;
    }
  }
}

// Every gap wider than one cell is a printed run of blanks: it erases.
TEST(TwoAmplifierDrawings, PrintedGapsAreErasedWhateverStoodThere) {
  for (const auto& d : kDrawings) {
    VirtualBackend backend;
    Console console(backend);
    testing::coverScreen(console, '#');
    // Set again for each drawing: the call leaves 9 here, and a drawing started from that would
    // sit one row too high.
    int row = 10;
    d.draw(console, row, 30);
    for (const auto& s : d.slots) {
      if (s.gap.width == 1) continue;  // the one-cell gaps in vertical wires are not printed
      // Uses the literal origin, since row is already 9 at this point.
      const auto [gapRow, first] = s.gap.firstCell(10, 30);
      for (int col = first; col < first + s.gap.width; ++col) {
        EXPECT_EQ(" ", cellText(console.screen(), gapRow, col))
            << d.name << " " << s.name << " column " << col;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
