// The low-pass family: its menu, the worked designs' result screens and the value labels.

#include "dialogue/low_pass_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/family_run.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

using namespace testing;

TEST(LowPassMenu, IsDrawnAndZeroReturnsToTheMainMenu) {
  FamilyRun run(runLowPassMenu, "0\n");
  EXPECT_SCREEN(run.backend.replyScreens().at(0), R"(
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
╚═════════════════════════════════════════════════════════════════════════════╝)");
  EXPECT_EQ(run.next, Screen::MainMenu);
  EXPECT_EQ(run.replies(), 1u);
}

TEST(LowPassResult, WorkedDesignsAtK10) {
  struct Case {
    const char* keys;
    const char* picture;
  };
  const Case cases[] = {
      {"1\n.01\n1000\n6\n", R"(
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
      {"4\n.01\n1000\n1\n36\n", R"(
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FamilyRun run(runLowPassMenu, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    EXPECT_SCREEN(run.console.screen(), withoutFinishLine(c.picture));
  }
}

// Each label at its slot: resistors rounded for display with "K", C and the shunt capacitor
// (C or 2 x C) as they are with "uF".
TEST(LowPassResult, LabelsShowTheDesignsValues) {
  struct Case {
    const char* design;
    const char* keys;
    std::vector<Cells> labels;
  };
  const Case cases[] = {
      {"lpf2bw2 at K = 1: the coefficients themselves", "1\n1\n100\n2\n",
       {{6, 6, " 1.13 K"}, {6, 17, " 2.25 K"}, {14, 29, " 7 K"}, {12, 33, " 7 K"},
        {3, 22, " 1 uF"}, {12, 21, " 1 uF"}}},
      {"lpf2bw2 at K = 10: the input lead's second cell under the sign place", "1\n.01\n1000\n2\n",
       {{6, 5, "─ 11.3 K ──┴ 22.5 K─┬"}, {14, 29, " 70 K"}, {12, 33, " 70 K"},
        {3, 22, " .01 uF"}, {12, 21, " .01 uF"}}},
      {"lpf4bw4 at K = 10", "3\n.01\n1000\n4\n",
       {{6, 5, " 20.5 K"}, {6, 16, " 12.5 K"}, {14, 28, " 65 K"}, {12, 32, " 65 K"},
        {3, 21, " .01 uF"}, {12, 20, " .01 uF"},
        {6, 42, " 8.66 K"}, {6, 53, " 30 K"}, {14, 65, " 75 K"}, {12, 69, " 75 K"},
        {3, 58, " .01 uF"}, {12, 57, " .01 uF"}}},
      {"lpf4cha100 at K = 1: 53.85 is held just below 53.85", "4\n1\n100\n.5\n100\n",
       {{12, 69, " 53.8 K"}, {6, 42, " .75 K"}, {3, 58, " 1 uF"}, {12, 57, " 2 uF"},
        {6, 5, " .55 K"}, {12, 32, " 27.3 K"}, {3, 21, " 1 uF"}, {12, 20, " 2 uF"}}},
      {"lpf2bw6: capacitors are never rounded", "1\n.0123456\n1000\n6\n",
       {{3, 22, " .0123456 uF"}, {12, 21, " .0246912 uF"}}},
      {"lpf2chb10 at K = -1: negative values keep three decimals", "2\n-1\n100\n1\n10\n",
       {{6, 6, "-.475 K"}, {6, 17, "-2.43 K"}, {14, 29, "-3.33 K"}, {12, 33, "-28.57 K"},
        {3, 22, "-1 uF"}, {12, 21, "-2 uF"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    FamilyRun run(runLowPassMenu, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    expectCells(run, c.labels);
  }
}

// The output stage's gain-feedback label at (12, 69) has 12 cells left on its row; a longer one
// goes whole to the start of the next row, its unit behind it, and the wire stays as drawn.
TEST(LowPassResult, LongLabelAtTheRightEdgeMovesToTheNextRow) {
  FamilyRun run(runLowPassMenu, "3\n.0000001\n3\n100\n");
  ASSERT_EQ(run.next, Screen::Finish);
  expectCells(run, {{13, 1, " 1.133333E+10 K"}, {12, 69, "─      ─┘ ║"}});
}

}  // namespace
}  // namespace quorvel
