// What the low-pass and high-pass families share: the menu dispatch, the type dialogues with
// their prompts and restarts, and the stop when a component value overflows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/high_pass_dialogue.h"
#include "dialogue/low_pass_dialogue.h"
#include "support/family_run.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

using namespace testing;

struct Family {
  const char* name;
  FamilyRoutine routine;
  const char* butterworthGainPrompt;  // 2nd order Butterworth
};
const Family kFamilies[] = {
    {"low-pass", runLowPassMenu, "Enter the desired gain (2,4,6,8, or 10) ? "},
    {"high-pass", runHighPassMenu, "Enter the desired gain (1,2,4,6,8, or 10) ? "},
};

constexpr const char* kRipplePrompt = "Enter the desired ripple (.5,1,2, or 3 dB)? ";

// The menu answer, then C, f and a ripple of 1: the menu again, the main menu, or the chosen
// type's first prompt at (14, 20) and, for a Chebyshev type, its gain prompt two rows below.
TEST(SallenKeyFamilyMenu, DispatchesOnTheAnswer) {
  enum Outcome { Redraw, MainMenu, Butterworth2, Chebyshev2, Butterworth4, Chebyshev4 };
  struct Case {
    const char* answer;
    Outcome outcome;
  };
  const Case cases[] = {
      {"5", Redraw},         {"-1", Redraw},        {"4.5", Redraw},      {"0", MainMenu},
      {"", MainMenu},        {"1", Butterworth2},   {"2.5", Butterworth2}, {".5", Butterworth2},
      {"2", Chebyshev2},     {"3", Butterworth4},   {"4", Chebyshev4},    {"4.0", Chebyshev4},
  };
  for (const Family& family : kFamilies) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(family.name) + " answer '" + c.answer + "'");
      FamilyRun run(family.routine, std::string(c.answer) + "\n.01\n1000\n1\n");
      if (c.outcome == MainMenu) {
        EXPECT_EQ(run.next, Screen::MainMenu);
        EXPECT_EQ(run.replies(), 1u);
        continue;
      }
      ASSERT_GE(run.replies(), 2u);
      if (c.outcome == Redraw) {
        EXPECT_EQ(run.replyScreen(1), run.replyScreen(0));
        continue;
      }
      ASSERT_GE(run.replies(), 4u);
      std::string first = kRipplePrompt;
      std::string gain;
      if (c.outcome == Butterworth2) first = family.butterworthGainPrompt;
      if (c.outcome == Butterworth4) first = "Enter the desired gain (4,36 or 100) ? ";
      if (c.outcome == Chebyshev2) gain = "Enter the desired gain (2,6, or 10) ? ";
      if (c.outcome == Chebyshev4) gain = "Enter the desired gain (4,36, or 100) ? ";
      EXPECT_EQ(run.replyCells(3, 14, 20, static_cast<int>(first.size()) + 1), first + " ");
      if (!gain.empty()) {
        ASSERT_EQ(run.replies(), 5u);
        EXPECT_EQ(run.replyCells(4, 16, 20, static_cast<int>(gain.size()) + 1), gain + " ");
      }
    }
  }
}

TEST(SallenKeyFamilyDialogue, ChebyshevGainIsAskedOneRowBelowTheRipple) {
  for (const Family& family : kFamilies) {
    SCOPED_TRACE(family.name);
    FamilyRun run(family.routine, "2\n0.01\n1000\n1\n");
    ASSERT_EQ(run.replies(), 5u);
    EXPECT_SCREEN(run.backend.replyScreens()[4], R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                  Select a value for C in uF ? 0.01                          ║
║                                                                             ║
║                  What is the cutoff frequency in Hz ? 1000                  ║
║                                                                             ║
║                  Enter the desired ripple (.5,1,2, or 3 dB)? 1              ║
║                                                                             ║
║                  Enter the desired gain (2,6, or 10) ?                      ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)");
  }
}

// An answer the type does not offer starts its dialogue again at a fresh C screen (not the
// menu), and every question of the type is asked again; the design then comes from the
// answers after the restart.
TEST(SallenKeyFamilyDialogue, RestartsAtTheCapacitorScreen) {
  struct Case {
    const char* what;
    FamilyRoutine routine;
    const char* firstPass;      // menu answer, C, f and the answers until the one not offered
    std::size_t restartReply;   // the reply that asks C again
    const char* secondPass;     // C = 1, f = 100 (K = 1) and answers that select a design
    Cells label;                // one value of that design, which only it shows there
  };
  const Case cases[] = {
      {"lpf 2nd Butterworth gain 3", runLowPassMenu, "1\n.01\n1000\n3\n", 4, "1\n100\n2\n",
       {6, 6, " 1.13 K"}},
      {"lpf 2nd Butterworth gain 1 (high-pass only)", runLowPassMenu, "1\n.01\n1000\n1\n", 4,
       "1\n100\n10\n", {6, 6, " .46 K"}},
      {"lpf 2nd Chebyshev ripple 1.5: no gain question", runLowPassMenu, "2\n.01\n1000\n1.5\n", 4,
       "1\n100\n1\n2\n", {6, 6, " 1.43 K"}},
      {"lpf 2nd Chebyshev ripple 1, gain 4", runLowPassMenu, "2\n.01\n1000\n1\n4\n", 5,
       "1\n100\n.5\n2\n", {6, 17, " 1.5 K"}},
      {"lpf 4th Butterworth gain 10", runLowPassMenu, "3\n.01\n1000\n10\n", 4, "1\n100\n36\n", {6, 5, " .75 K"}},
      {"lpf 4th Chebyshev gain 6", runLowPassMenu, "4\n.01\n1000\n.5\n6\n", 5,
       "1\n100\n3\n100\n", {12, 69, " 66.7 K"}},
      {"lpf 4th Chebyshev ripple 0.25", runLowPassMenu, "4\n.01\n1000\n0.25\n", 4,
       "1\n100\n2\n4\n", {6, 5, " 7.78 K"}},
      {"hpf 2nd Butterworth gain 3", runHighPassMenu, "1\n.01\n1000\n3\n", 4, "1\n100\n4\n",
       {3, 22, " 2.53 K"}},
      {"hpf 2nd Chebyshev gain 1 (Butterworth only)", runHighPassMenu, "2\n.01\n1000\n1\n1\n", 5,
       "1\n100\n1\n6\n", {3, 22, " 3.1 K"}},
      {"hpf 2nd Chebyshev ripple 0.25", runHighPassMenu, "2\n.01\n1000\n0.25\n", 4,
       "1\n100\n0.5\n10\n", {3, 22, " 4.8 K"}},
      {"hpf 4th Butterworth gain 6", runHighPassMenu, "3\n.01\n1000\n6\n", 4, "1\n100\n100\n", {3, 58, " 4.2 K"}},
      {"hpf 4th Chebyshev gain 10", runHighPassMenu, "4\n.01\n1000\n3\n10\n", 5,
       "1\n100\n2\n36\n", {3, 21, " 2.5 K"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FamilyRun run(c.routine, std::string(c.firstPass) + c.secondPass);
    ASSERT_EQ(run.next, Screen::Finish);
    ASSERT_GT(run.replies(), c.restartReply);
    EXPECT_EQ(run.replyScreen(c.restartReply), run.replyScreen(1));
    expectCells(run, {c.label});
  }
}

// A component value beyond single precision stops the run after the last question, before
// the result screen; the same C and f are fine for a design whose values all fit.
TEST(SallenKeyFamilyDialogue, OverflowingValueStopsBeforeTheResultScreen) {
  struct Case {
    const char* what;
    FamilyRoutine routine;
    const char* keys;
    bool stops;
  };
  const Case cases[] = {
      {"lpf2bw2 at K = 1E38: 7 x K", runLowPassMenu, "1\n1E-18\n1E-18\n2\n", true},
      {"lpf2bw6, 2 x C", runLowPassMenu, "1\n3E+38\n1E-36\n6\n", true},
      {"lpf2bw2, C alone", runLowPassMenu, "1\n3E+38\n1E-36\n2\n", false},
      {"hpf2bw1 at K = 1E18: the open resistor", runHighPassMenu, "1\n1E-15\n.1\n1\n", true},
      {"hpf2bw2 at K = 1E18", runHighPassMenu, "1\n1E-15\n.1\n2\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FamilyRun run(c.routine, std::string(c.keys) + "\n");
    if (!c.stops) {
      EXPECT_EQ(run.next, Screen::Finish);
      continue;
    }
    EXPECT_EQ(run.endStatus, statusCode(ExitStatus::Failed));
    expectCells(run, {{10, 20, "Select a value for C in uF ? "}, {16, 1, "Overflow"}});
  }
}

}  // namespace
}  // namespace quorvel
