// The high-pass family: its menu, the worked designs' result screens and the unity-gain
// design's open gain-ground resistor.

#include "dialogue/high_pass_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/family_run.h"
#include "support/program_run.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

using namespace testing;

TEST(HighPassMenu, IsDrawnAndZeroReturnsToTheMainMenu) {
  FamilyRun run(runHighPassMenu, "0\n");
  EXPECT_SCREEN(run.backend.replyScreens().at(0), R"(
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
╚═════════════════════════════════════════════════════════════════════════════╝)");
  EXPECT_EQ(run.next, Screen::MainMenu);
  EXPECT_EQ(run.replies(), 1u);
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

TEST(HighPassResult, WorkedDesignsAtK10) {
  struct Case {
    const char* keys;
    const char* picture;
  };
  const Case cases[] = {
      {"2\n.01\n1000\n1\n6\n", kHpf2chb6},
      {"3\n.01\n1000\n4\n", R"(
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
    FamilyRun run(runHighPassMenu, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    EXPECT_SCREEN(run.console.screen(), withoutFinishLine(c.picture));
  }
}

// Entered from the main menu, the result screen stands under the closing sequence's line.
TEST(HighPassResult, StandsUnderTheClosingLineAsPictured) {
  ProgramRun run("2\n2\n.01\n1000\n1\n6\n");
  ASSERT_EQ(run.backend.replyScreens().size(), 7u);  // the last: "Hit <Enter> to continue ..."
  EXPECT_SCREEN(run.reply(6), kHpf2chb6);
}

// Unity gain: the gain-ground resistor stands open, 1E9 x (2.25 x K) x K, rounded and printed
// like any other resistor.
TEST(HighPassResult, UnityGainShowsItsOpenResistor) {
  struct Case {
    const char* scale;
    const char* keys;
    std::vector<Cells> labels;
  };
  const Case cases[] = {
      {"K = 1", "1\n1\n100\n1\n",
       {{14, 29, " 2.25E+09 K"}, {3, 22, " 1.14 K"}, {12, 21, " 2.25 K"}, {12, 33, " 2.25 K"},
        {6, 6, " 1 uF"}, {6, 17, " 1 uF"}}},
      {"K = 10", "1\n.01\n1000\n1\n",
       {{14, 29, " 2.25E+11 K"}, {3, 22, " 11.4 K"}, {12, 21, " 22.5 K"}, {12, 33, " 22.5 K"},
        {6, 6, " .01 uF"}, {6, 17, " .01 uF"}}},
      {"K = 0.001", "1\n1\n100000\n1\n",
       {{14, 29, " 2250 K"}, {3, 22, " .001 K"}, {12, 21, " .002 K"}, {12, 33, " .002 K"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    FamilyRun run(runHighPassMenu, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    expectCells(run, c.labels);
  }
}

// C is never rounded; where a long first series label meets the second, the second wins.
TEST(HighPassResult, CapacitorsShowCAsTyped) {
  FamilyRun run(runHighPassMenu, "4\n.0123456\n1000\n2\n100\n");
  ASSERT_EQ(run.next, Screen::Finish);
  expectCells(run, {{6, 5, " .0123456 u .0123456 uF"}, {6, 42, " .0123456 u .0123456 uF"}});
}

}  // namespace
}  // namespace quorvel
