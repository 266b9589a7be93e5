// The band-reject family: the gain and Q dialogue with its restarts, and the values and
// labels of the result screen.

#include "dialogue/band_reject_dialogue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/family_run.h"

namespace quorvel {
namespace {

using namespace testing;

TEST(BandRejectResult, Gain6Q5AtK10) {
  FamilyRun run(runBandRejectDesign, ".01\n1000\n6\n5\n");
  ASSERT_EQ(run.next, Screen::Finish);
  EXPECT_EQ(run.screen(), framedScreen(R"(╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║   ┌─────────────────────────────────── 10 K   ───────┐                      ║
║   │                                                  │                      ║
║   │        ┌─ .01 uF   ─┬────────┐                   ├─ 60 K  ─┐            ║
║   │        │            │        │                   │         │            ║
║   │        │            │        │                   │         │            ║
║   │        │           160 K     │                   │         │            ║
║   │        │            │  │\    │                   │   │\    │            ║
║   ┴ 40 K  ─┼─ .01 uF  ──┴──│- \  ├────────── 20 K  ──┴───│- \  │            ║
║            │               │    \│                       │    \│            ║
║            │               │    /                        │    /             ║
║           1.65 K      ┌────│+ /                      ┌────+ /               ║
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

// The eight labels in the order input, shunt, input summing, feedback, coupling, second
// feedback, C at the series capacitor, C at the feedback capacitor.
std::vector<Cells> labelsOf(const std::vector<std::string>& texts) {
  static constexpr int kCells[8][2] = {{11, 6},  {14, 12}, {4, 41}, {9, 25},
                                       {11, 47}, {6, 58},  {11, 16}, {6, 16}};
  std::vector<Cells> labels;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    labels.push_back({kCells[i][0], kCells[i][1], texts[i]});
  }
  return labels;
}

TEST(BandRejectResult, LabelsShowRoundedResistorsAndCAsTyped) {
  struct Case {
    const char* keys;  // C, f, gain, Q
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // 118.5 rounds to whole kilohms; .54 prints without a leading zero.
      {".01\n1000\n2\n15\n",
       {" 119 K", " .54 K", " 10 K", " 470 K", " 20 K", " 20 K", " .01 uF", " .01 uF"}},
      // K is just below 100, so 47 x K = 4699.9995 is cut to 4699; 10.0 and 15.0 are 10 and 15.
      {".001\n1000\n10.0\n15.0\n",
       {" 1185 K", " 5.4 K", " 100 K", " 4699 K", " 200 K", " 1000 K", " .001 uF", " .001 uF"}},
      {"1\n100\n2\n2\n",
       {" 1.59 K", " .54 K", " 1 K", " 6.4 K", " 2 K", " 2 K", " 1 uF", " 1 uF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FamilyRun run(runBandRejectDesign, c.keys);
    ASSERT_EQ(run.next, Screen::Finish);
    expectCells(run, labelsOf(c.labels));
  }
}

TEST(BandRejectResult, CapacitorIsNeverRounded) {
  FamilyRun run(runBandRejectDesign, ".0033\n1000\n6\n5\n");
  ASSERT_EQ(run.next, Screen::Finish);
  EXPECT_EQ(run.cells(11, 16, 9), " .0033 uF");
  EXPECT_EQ(run.cells(6, 16, 9), " .0033 uF");
}

// An answer not offered starts again at a fresh C screen; C, f, gain and Q are all asked again
// and the design comes from the second pass.
TEST(BandRejectDialogue, RestartsAtTheCapacitorScreen) {
  struct Case {
    const char* keys;
    std::size_t restartReply;
  };
  const Case cases[] = {
      {".01\n1000\n4\n", 3},     // gain not offered: no Q question
      {".01\n1000\n\n", 3},      // empty reply: 0
      {".01\n1000\n6\n9\n", 4},  // Q not offered
      {".01\n1000\n2\n2.5\n", 4},
      {".01\n1000\n2\n\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FamilyRun run(runBandRejectDesign, std::string(c.keys) + "1\n100\n2\n2\n");
    ASSERT_EQ(run.next, Screen::Finish);
    ASSERT_EQ(run.replies(), c.restartReply + 4);
    EXPECT_EQ(run.replyScreen(c.restartReply), run.replyScreen(0));
    expectCells(run, labelsOf({" 1.59 K", " .54 K", " 1 K", " 6.4 K", " 2 K", " 2 K"}));
  }
}

std::string screenRows(const std::string& screen, int from, int to) {
  std::istringstream lines(screen);
  std::string line;
  std::string rows;
  for (int row = 1; std::getline(lines, line) && row <= to; ++row) {
    if (row >= from) rows += (rows.empty() ? "" : "\n") + line;
  }
  return rows;
}

// The console's "Redo from start" moves the gain question down, and the Q question follows it.
TEST(BandRejectDialogue, QQuestionFollowsARepeatedGainQuestion) {
  FamilyRun run(runBandRejectDesign, ".01\n1000\nabc\n2\n");
  ASSERT_EQ(run.endStatus, statusCode(ExitStatus::InputEnded));
  EXPECT_EQ(screenRows(run.backend.replyScreens().back().text(), 14, 19), R"(║                  Enter the desired gain (2,6 or 10) ? abc                   ║
║                                                                             ║
Redo from start                                                               ║
Enter the desired gain (2,6 or 10) ? 2                                        ║
║                                                                             ║
║                  Enter the desired Q (2,3,4,5,6,7,8,10, or 15) ?            ║)");
}

TEST(BandRejectDialogue, ResistorBeyondSinglePrecisionStopsBeforeTheResultScreen) {
  // K = 1E38 fits; the feedback resistor 6.4 x K does not.
  FamilyRun run(runBandRejectDesign, "1E-36\n1\n2\n2\n");
  ASSERT_EQ(run.endStatus, statusCode(ExitStatus::Failed));
  EXPECT_EQ(run.cells(18, 1, 8), "Overflow");
  EXPECT_EQ(run.cells(16, 20, 8), "Enter th");  // the question screen still stands
}

}  // namespace
}  // namespace quorvel
