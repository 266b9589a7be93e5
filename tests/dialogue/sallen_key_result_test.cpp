// The low-pass and high-pass result screens and menus: the worked designs' whole screens,
// each value label at its slot, the unity-gain design's open gain-ground resistor and the
// labels that meet the right edge or each other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/high_pass_dialogue.h"
#include "dialogue/low_pass_dialogue.h"
#include "support/family_run.h"
#include "support/program_run.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

using namespace testing;

TEST(SallenKeyFamilyMenu, IsDrawnWithItsHeadingAndZeroReturnsToTheMainMenu) {
  struct Case {
    FamilyRoutine routine;
    const char* picture;
  };
  const Case cases[] = {
      {runLowPassMenu, R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║             Select the desired Low-pass filter type ...                     ║
║                                                                             ║
║                            0. Return to Main Menu                           ║
║                            1. 2nd order Butterworth                         ║
║                            2. 2nd order Chebyshev                           ║
║                            3. 4th order Butterworth                         ║
║                            4. 4th order Chebyshev                           ║
║                                                                             ║
║                  Enter selection (0-4) ?                                    ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)"},
      {runHighPassMenu, R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║             Select the desired High-pass filter type ...                    ║
║                                                                             ║
║                            0. Return to Main Menu                           ║
║                            1. 2nd order Butterworth                         ║
║                            2. 2nd order Chebyshev                           ║
║                            3. 4th order Butterworth                         ║
║                            4. 4th order Chebyshev                           ║
║                                                                             ║
║                  Enter selection (0-4) ?                                    ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)"},
  };
  for (const Case& c : cases) {
    FamilyRun run(c.routine, "0\n");
    EXPECT_SCREEN(run.backend.replyScreens().at(0), c.picture);
    EXPECT_EQ(run.next, Screen::MainMenu);
    EXPECT_EQ(run.replies(), 1u);
  }
}

// hpf2chb6 at K = 10 while the closing sequence waits.
constexpr const char* kHpf2chb6 = R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║              ┌───── 31 K     ─────────┐                                     ║
║              │                        │                                     ║
║              │                  │\    │                                     ║
║   ─ .01 uF ──┴ .01 uF─┬─────────│+ \  │                                     ║
║                       │         │    \│                                     ║
║                       │         │    /│                                     ║
║                       │     ┌───│- /  │                                     ║
║                       │     │   │/    │                                     ║
║                       │     │         │                                     ║
║                    8 K      ├─ 49 K  ─┘                                     ║
║                       │     │                                               ║
║                       │    10 K                                             ║
║                       │     │                                               ║
║                       └─────┤                                               ║
║                           ──┴──                                             ║
║                            ───                                              ║
║                             ─                                               ║
║                                                                             ║
║                                                                             ║
║                       Hit <Enter> to continue ...                           ║
╚═════════════════════════════════════════════════════════════════════════════╝)";

TEST(SallenKeyResult, WorkedDesignsAtK10) {
  struct Case {
    FamilyRoutine routine;
    const char* keys;
    const char* picture;
  };
  const Case cases[] = {
      {runLowPassMenu, "1\n.01\n1000\n6\n", R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║              ┌───── .01 uF   ─────────┐                                     ║
║              │                        │                                     ║
║              │                  │\    │                                     ║
║   ─ 6.25 K ──┴ 22.5 K─┬─────────│+ \  │                                     ║
║                       │         │    \│                                     ║
║                       │         │    /│                                     ║
║                       │     ┌───│- /  │                                     ║
║                       │     │   │/    │                                     ║
║                       │     │         │                                     ║
║                    .02 uF   ├─ 160 K ─┘                                     ║
║                       │     │                                               ║
║                       │    32 K                                             ║
║                       │     │                                               ║
║                       └─────┤                                               ║
║                           ──┴──                                             ║
║                            ───                                              ║
║                             ─                                               ║
║                                                                             ║
║                                                                             ║
║                       Hit <Enter> to continue ...                           ║
╚═════════════════════════════════════════════════════════════════════════════╝)"},
      {runLowPassMenu, "4\n.01\n1000\n1\n36\n", R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║             ┌───── .01 uF   ─────────┐           ┌───── .01 uF   ─────────┐ ║
║             │                        │           │                        │ ║
║             │                  │\    │           │                  │\    │ ║
║  ─ 8.5 K  ──┴ 15 K  ─┬─────────│+ \  │─ 12 K   ──┴ 37.5 K─┬─────────│+ \  │ ║
║                      │         │    \│                    │         │    \│ ║
║                      │         │    /│                    │         │    /│ ║
║                      │     ┌───│- /  │                    │     ┌───│- /  │ ║
║                      │     │   │/    │                    │     │   │/    │ ║
║                      │     │         │                    │     │         │ ║
║                   .02 uF   ├─ 140 K ─┘                 .02 uF   ├─ 300 K ─┘ ║
║                      │     │                              │     │           ║
║                      │    28 K                            │    60 K         ║
║                      │     │                              │     │           ║
║                      └─────┤                              └─────┤           ║
║                          ──┴──                                ──┴──         ║
║                           ───                                  ───          ║
║                            ─                                    ─           ║
║                                                                             ║
║                                                                             ║
║                       Hit <Enter> to continue ...                           ║
╚═════════════════════════════════════════════════════════════════════════════╝)"},
      {runHighPassMenu, "2\n.01\n1000\n1\n6\n", kHpf2chb6},
      {runHighPassMenu, "3\n.01\n1000\n4\n", R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║             ┌───── 15 K     ─────────┐           ┌───── 20.5 K   ─────────┐ ║
║             │                        │           │                        │ ║
║             │                  │\    │           │                  │\    │ ║
║  ─ .01 uF ──┴ .01 uF─┬─────────│+ \  │─ .01 uF ──┴ .01 uF─┬─────────│+ \  │ ║
║                      │         │    \│                    │         │    \│ ║
║                      │         │    /│                    │         │    /│ ║
║                      │     ┌───│- /  │                    │     ┌───│- /  │ ║
║                      │     │   │/    │                    │     │   │/    │ ║
║                      │     │         │                    │     │         │ ║
║                   17 K     ├─ 34 K  ─┘                 12 K     ├─ 24.5 K─┘ ║
║                      │     │                              │     │           ║
║                      │    34 K                            │    24.5 K       ║
║                      │     │                              │     │           ║
║                      └─────┤                              └─────┤           ║
║                          ──┴──                                ──┴──         ║
║                           ───                                  ───          ║
║                            ─                                    ─           ║
║                                                                             ║
║                                                                             ║
║                       Hit <Enter> to continue ...                           ║
╚═════════════════════════════════════════════════════════════════════════════╝)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FamilyRun run(c.routine, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    EXPECT_SCREEN(run.console.screen(), withoutFinishLine(c.picture));
  }
}

// Entered from the main menu, the result screen stands under the closing sequence's line.
TEST(SallenKeyResult, StandsUnderTheClosingLineAsPictured) {
  ProgramRun run("2\n2\n.01\n1000\n1\n6\n");
  ASSERT_EQ(run.backend.replyScreens().size(), 7u);  // the last: "Hit <Enter> to continue ..."
  EXPECT_SCREEN(run.reply(6), kHpf2chb6);
}

// Each label at its slot: resistors rounded for display with "K", C and the shunt capacitor
// (C or 2 x C) as they are with "uF". The unity-gain high-pass design's gain-ground resistor
// stands open, 1E9 x (2.25 x K) x K, rounded and printed like any other resistor. A label too
// long for the cells left on its row goes whole to the start of the next row, its unit behind
// it, and the wire stays as drawn; where a long first series label meets the second, the
// second wins.
TEST(SallenKeyResult, LabelsShowTheDesignsValues) {
  struct Case {
    FamilyRoutine routine;
    const char* design;
    const char* keys;
    std::vector<Cells> labels;
  };
  const Case cases[] = {
      {runLowPassMenu, "lpf2bw2 at K = 1: the coefficients themselves", "1\n1\n100\n2\n",
       {{6, 6, " 1.13 K"}, {6, 17, " 2.25 K"}, {14, 29, " 7 K"}, {12, 33, " 7 K"},
        {3, 22, " 1 uF"}, {12, 21, " 1 uF"}}},
      {runLowPassMenu, "lpf2bw2 at K = 10: the input lead's second cell under the sign place",
       "1\n.01\n1000\n2\n",
       {{6, 5, "─ 11.3 K ──┴ 22.5 K─┬"}, {14, 29, " 70 K"}, {12, 33, " 70 K"},
        {3, 22, " .01 uF"}, {12, 21, " .01 uF"}}},
      {runLowPassMenu, "lpf4bw4 at K = 10", "3\n.01\n1000\n4\n",
       {{6, 5, " 20.5 K"}, {6, 16, " 12.5 K"}, {14, 28, " 65 K"}, {12, 32, " 65 K"},
        {3, 21, " .01 uF"}, {12, 20, " .01 uF"},
        {6, 42, " 8.66 K"}, {6, 53, " 30 K"}, {14, 65, " 75 K"}, {12, 69, " 75 K"},
        {3, 58, " .01 uF"}, {12, 57, " .01 uF"}}},
      {runLowPassMenu, "lpf4cha100 at K = 1: 53.85 is held just below 53.85",
       "4\n1\n100\n.5\n100\n",
       {{12, 69, " 53.8 K"}, {6, 42, " .75 K"}, {3, 58, " 1 uF"}, {12, 57, " 2 uF"},
        {6, 5, " .55 K"}, {12, 32, " 27.3 K"}, {3, 21, " 1 uF"}, {12, 20, " 2 uF"}}},
      {runLowPassMenu, "lpf2bw6: capacitors are never rounded", "1\n.0123456\n1000\n6\n",
       {{3, 22, " .0123456 uF"}, {12, 21, " .0246912 uF"}}},
      {runLowPassMenu, "lpf2chb10 at K = -1: negative values keep three decimals",
       "2\n-1\n100\n1\n10\n",
       {{6, 6, "-.475 K"}, {6, 17, "-2.43 K"}, {14, 29, "-3.33 K"}, {12, 33, "-28.57 K"},
        {3, 22, "-1 uF"}, {12, 21, "-2 uF"}}},
      {runHighPassMenu, "hpf2bw1 at K = 1", "1\n1\n100\n1\n",
       {{14, 29, " 2.25E+09 K"}, {3, 22, " 1.14 K"}, {12, 21, " 2.25 K"}, {12, 33, " 2.25 K"},
        {6, 6, " 1 uF"}, {6, 17, " 1 uF"}}},
      {runHighPassMenu, "hpf2bw1 at K = 10", "1\n.01\n1000\n1\n",
       {{14, 29, " 2.25E+11 K"}, {3, 22, " 11.4 K"}, {12, 21, " 22.5 K"}, {12, 33, " 22.5 K"},
        {6, 6, " .01 uF"}, {6, 17, " .01 uF"}}},
      {runHighPassMenu, "hpf2bw1 at K = 0.001", "1\n1\n100000\n1\n",
       {{14, 29, " 2250 K"}, {3, 22, " .001 K"}, {12, 21, " .002 K"}, {12, 33, " .002 K"}}},
      {runLowPassMenu, "lpf4bw100 at K = 3.3E+08: the gain-feedback label at (12, 69)",
       "3\n.0000001\n3\n100\n", {{13, 1, " 1.133333E+10 K"}, {12, 69, "─      ─┘ ║"}}},
      {runHighPassMenu, "hpf4chc100: C is never rounded", "4\n.0123456\n1000\n2\n100\n",
       {{6, 5, " .0123456 u .0123456 uF"}, {6, 42, " .0123456 u .0123456 uF"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    FamilyRun run(c.routine, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    expectCells(run, c.labels);
  }
}

}  // namespace
}  // namespace quorvel
