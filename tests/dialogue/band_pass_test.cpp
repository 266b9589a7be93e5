// The band-pass family: its menu and dispatch, both topologies' dialogues with their restarts,
// and the result screens of the worked designs.

#include "dialogue/band_pass_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/family_run.h"

namespace quorvel {
namespace {

using namespace testing;

const std::string kMenu = framedScreen(R"(╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║             Select the desired Band-pass filter type ...                    ║
║                                                                             ║
║                            0. Return to Main Menu                           ║
║                            1. 2nd order Multiple Feedback (Q ≤ 10)          ║
║                            2. 2nd order Positive Feedback (Q ≤ 40)          ║
║                                                                             ║
║                                                                             ║
║                  Enter selection (0-2) ?                                    ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)");

TEST(BandPassMenu, IsDrawnWithItsPromptOnRow15AndZeroReturnsToTheMainMenu) {
  FamilyRun run(runBandPassMenu, "0\n");
  EXPECT_EQ(run.replyScreen(0), kMenu);
  EXPECT_EQ(run.next, Screen::MainMenu);
  EXPECT_EQ(run.replies(), 1u);
}

// What follows each menu answer: the menu again, or the gain question of one topology.
TEST(BandPassMenu, DispatchesOnTheAnswer) {
  const std::string mfbGain = "Enter the desired gain (2,6 or 10) ? ";
  const std::string pfbGain = "Enter the desired gain (4 or 10) ? ";
  struct Case {
    const char* answer;
    std::string gainPrompt;  // empty: the menu is drawn again
  };
  const Case cases[] = {
      {"1", mfbGain},   {"1.5", mfbGain}, {".5", mfbGain}, {"2", pfbGain},
      {"3", ""},        {"-1", ""},       {"2.0", pfbGain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    FamilyRun run(runBandPassMenu, std::string(c.answer) + "\n.01\n1000\n");
    ASSERT_EQ(run.endStatus, statusCode(ExitStatus::InputEnded));
    ASSERT_GE(run.replies(), 2u);
    if (c.gainPrompt.empty()) {
      EXPECT_EQ(run.replyScreen(1), kMenu);
    } else {
      ASSERT_EQ(run.replies(), 4u);
      EXPECT_EQ(cellsOf(run.backend.replyScreens()[3], 14, 20,
                           static_cast<int>(c.gainPrompt.size())),
                c.gainPrompt);
    }
  }
}

TEST(BandPassResult, MultipleFeedbackGain2Q2AtK10) {
  FamilyRun run(runBandPassMenu, "1\n.01\n1000\n2\n2\n");
  ASSERT_EQ(run.next, Screen::Finish);
  EXPECT_EQ(run.screen(), framedScreen(R"(╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║            ┌─ .01 uF   ─┬────────┐                                          ║
║            │            │        │                                          ║
║            │            │        │                                          ║
║            │           63 K      │                                          ║
║            │            │  │\    │                                          ║
║   ─ 15.6 K─┼─ .01 uF  ──┴──│- \  │                                          ║
║            │               │    \│                                          ║
║            │               │    /                                           ║
║          5.3 K        ┌────│+ /                                             ║
║            │          │    │/                                               ║
║            │          │                                                     ║
║            │          │                                                     ║
║          ──┴──      ──┴──                                                   ║
║           ───        ───                                                    ║
║            ─          ─                                                     ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)"));
}

TEST(BandPassResult, PositiveFeedbackGain4Q15AtK10) {
  FamilyRun run(runBandPassMenu, "2\n.01\n1000\n4\n15\n");
  ASSERT_EQ(run.next, Screen::Finish);
  EXPECT_EQ(run.screen(), framedScreen(R"(╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║            ┌───────────────────────── 35.5 K ──────────────────┐            ║
║            │                                                   │            ║
║            ├─ .01 uF   ─┬────────┐                   ┌ 64 K   ─┤            ║
║            │            │        │                   │         │            ║
║            │            │        │                   │         │            ║
║            │           61 K      │                   │         │            ║
║            │            │  │\    │                   │   │\    │            ║
║   ─ 61 K  ─┼─ .01 uF  ──┴──│- \  ├───────── 61 K   ──┴───│- \  │            ║
║            │               │    \│                       │    \│            ║
║            │               │    /                        │    /             ║
║          5 K          ┌────│+ /                      ┌────+ /               ║
║            │          │    │/                        │   │/                 ║
║            │          │                              │                      ║
║            │          │                              │                      ║
║          ──┴──      ──┴──                          ──┴──                    ║
║           ───        ───                            ───                     ║
║            ─          ─                              ─                      ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)"));
}

TEST(BandPassDialogue, PositiveFeedbackAsksQBelowTheGain) {
  FamilyRun run(runBandPassMenu, "2\n0.01\n1000\n4\n");
  ASSERT_EQ(run.replies(), 5u);
  EXPECT_EQ(run.replyScreen(4), framedScreen(R"(╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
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
║                  What is the center frequency in Hz ? 1000                  ║
║                                                                             ║
║                  Enter the desired gain (4 or 10) ? 4                       ║
║                                                                             ║
║                  Enter the desired Q (15,20,30,or 40) ?                     ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)"));
}

// With C = 1 and f = 100 (K = 1) every resistor shows its coefficient.
const std::vector<Cells> kMfb2q2AtK1 = {{11, 6, " 1.56 K"}, {14, 11, " .53 K"}, {9, 25, " 6.3 K"},
                                        {6, 16, " 1 uF"},   {11, 16, " 1 uF"}};
const std::vector<Cells> kPfb4q15AtK1 = {
    {11, 6, " 6.1 K"}, {9, 25, " 6.1 K"}, {11, 46, " 6.1 K"}, {14, 11, " .5 K"},
    {4, 40, " 3.55 K"}, {6, 57, " 6.4 K"}, {6, 16, " 1 uF"},  {11, 16, " 1 uF"}};

// An answer not offered starts the topology's dialogue again at a fresh C screen, without the
// menu; the design then comes from the answers given after the restart.
TEST(BandPassDialogue, RestartsAtTheCapacitorScreen) {
  struct Case {
    const char* keys;         // menu answer and the first pass of the dialogue
    std::size_t restartReply; // the reply that asks C again
    const char* secondPass;
    const std::vector<Cells>* labels;
  };
  const Case cases[] = {
      {"1\n.01\n1000\n6\n3\n", 5, "1\n100\n2\n2\n", &kMfb2q2AtK1},   // Q 3 only with gain 2
      {"1\n.01\n1000\n10\n2\n", 5, "1\n100\n2\n2\n", &kMfb2q2AtK1},
      {"1\n.01\n1000\n10\n15\n", 5, "1\n100\n2\n2\n", &kMfb2q2AtK1}, // a positive-feedback Q
      {"1\n.01\n1000\n4\n", 4, "1\n100\n2\n2\n", &kMfb2q2AtK1},      // no Q question
      {"1\n.01\n1000\n\n", 4, "1\n100\n2\n2\n", &kMfb2q2AtK1},       // empty reply: 0
      {"2\n.01\n1000\n4\n25\n", 5, "1\n100\n4\n15\n", &kPfb4q15AtK1},
      {"2\n.01\n1000\n2\n", 4, "1\n100\n4\n15\n", &kPfb4q15AtK1},   // a multiple-feedback gain
      {"2\n.01\n1000\n10\n10\n", 5, "1\n100\n4\n15\n", &kPfb4q15AtK1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FamilyRun run(runBandPassMenu, std::string(c.keys) + c.secondPass);
    ASSERT_EQ(run.next, Screen::Finish);
    ASSERT_EQ(run.replies(), c.restartReply + 4);
    EXPECT_EQ(run.replyScreen(c.restartReply), run.replyScreen(1));
    expectCells(run, *c.labels);
  }
}

}  // namespace
}  // namespace quorvel
