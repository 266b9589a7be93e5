// The screen every design dialogue starts with: C, the family's frequency, then K, and the
// stops when K cannot be computed.

#include "dialogue/capacitor_frequency_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "dialogue/band_pass_dialogue.h"
#include "dialogue/band_reject_dialogue.h"
#include "dialogue/high_pass_dialogue.h"
#include "dialogue/low_pass_dialogue.h"
#include "support/family_run.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

using testing::FamilyRun;

struct CapacitorFrequencyScreen : ::testing::Test {
  VirtualBackend backend;
  Console console{backend};
};

TEST_F(CapacitorFrequencyScreen, TheCapacitorScreenAsksCThenTheFrequencyNamedByTheFamily) {
  backend.type(".01\n1000\n");
  const CapacitorAndFrequency answers = askCapacitorAndFrequency(console, "center");
  EXPECT_EQ(answers.capacitorC, 0.01f);
  EXPECT_EQ(answers.frequencyHz, 1000.0f);
  EXPECT_EQ(answers.scaleK, 10.0f);
  EXPECT_SCREEN(console.screen(), R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                  Select a value for C in uF ? .01                           ║
║                                                                             ║
║                  What is the center frequency in Hz ? 1000                  ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)");
  EXPECT_EQ(console.row(), 13);
  EXPECT_EQ(backend.replyScreens().at(1).cursorColumn, 57);
}

TEST_F(CapacitorFrequencyScreen, AZeroProductStopsWithDivisionByZeroAfterTheFrequency) {
  for (const char* keys : {"0\n1000\n", "1\n\n", "\n\n"}) {
    VirtualBackend b;
    Console c(b);
    b.type(keys);
    b.type("x");  // the key that ends the report
    try {
      askCapacitorAndFrequency(c, "cutoff");
      FAIL() << "no stop for " << keys;
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.status, statusCode(ExitStatus::Failed));
    }
    EXPECT_EQ(c.screen().rowText(14).substr(0, 17), "Division by zero ");
    EXPECT_EQ(c.screen().rowText(15).substr(0, 32), "Hit any key to return to system ");
    EXPECT_EQ(c.screen().at(14, 79), 186);  // the frame's right border survives
    EXPECT_EQ(b.pendingKeys(), 0u);
  }
  // The picture of the first case, up to the report.
  VirtualBackend b;
  Console c(b);
  b.type("0\n1000\n");
  EXPECT_THROW(askCapacitorAndFrequency(c, "cutoff"), RunEnd);
  EXPECT_EQ(c.screen().rowText(10), "║                  Select a value for C in uF ? 0                             ║ ");
  EXPECT_EQ(c.screen().rowText(12), "║                  What is the cutoff frequency in Hz ? 1000                  ║ ");
  EXPECT_EQ(c.screen().rowText(13), "║                                                                             ║ ");
}

TEST_F(CapacitorFrequencyScreen, AKBeyondSinglePrecisionStopsWithOverflow) {
  backend.type("1e-20\n1e-20\n ");
  EXPECT_THROW(askCapacitorAndFrequency(console, "cutoff"), RunEnd);
  EXPECT_EQ(console.screen().rowText(14).substr(0, 9), "Overflow ");
  EXPECT_EQ(console.screen().rowText(15).substr(0, 31), "Hit any key to return to system");
}

// Each family names its own frequency: the low- and high-pass designs a cutoff, the band
// designs a center.
TEST(FamilyDialogues, EachFamilyNamesItsFrequency) {
  struct Case {
    testing::FamilyRoutine routine;
    const char* keys;  // up to the frequency's answer
    const char* question;
  };
  const Case cases[] = {
      {runLowPassMenu, "1\n.01\n", "What is the cutoff frequency in Hz ? "},
      {runHighPassMenu, "3\n.01\n", "What is the cutoff frequency in Hz ? "},
      {runBandPassMenu, "2\n.01\n", "What is the center frequency in Hz ? "},
      {runBandRejectDesign, ".01\n", "What is the center frequency in Hz ? "},
  };
  for (const Case& c : cases) {
    FamilyRun run(c.routine, c.keys);
    ASSERT_GE(run.replies(), 1u);
    const std::string question = c.question;
    EXPECT_EQ(run.replyCells(run.replies() - 1, 12, 20, static_cast<int>(question.size())), question)
        << c.keys;
  }
}

// Each step's error stops the run with its own words: K after the frequency, a component
// value after the last question.
TEST_F(CapacitorFrequencyScreen, EachStepsErrorIsReportedInItsOwnWords) {
  backend.type("1\n1E-18\n1E-18\n2\n ");
  Program program(console);
  EXPECT_THROW(runLowPassMenu(program), RunEnd);
  const std::string overflow = "Overflow in a component value: C or f is out of range ";
  EXPECT_EQ(console.screen().rowText(16).substr(0, overflow.size()), overflow);
  struct Case {
    const char* keys;
    const char* report;
  };
  const Case cases[] = {
      {"0\n1000\n ", "Division by zero in the scale factor 100 / (f x C): C or f is zero "},
      {"1e-20\n1e-20\n ", "Overflow in the scale factor 100 / (f x C): f x C is too small "},
  };
  for (const Case& c : cases) {
    VirtualBackend b;
    Console scaleConsole(b);
    b.type(c.keys);
    EXPECT_THROW(askCapacitorAndFrequency(scaleConsole, "cutoff"), RunEnd);
    const std::string report = c.report;
    EXPECT_EQ(scaleConsole.screen().rowText(14).substr(0, report.size()), report);
  }
}

}  // namespace
}  // namespace quorvel
