// The cell model: cursor, line ends, the scroll area, the fit rule, the pause and the stop.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  VirtualBackend backend;
  Console console{backend};
};

TEST_F(ConsoleTest, ALineEndOnRow24Or25ScrollsRows1To24Only) {
  for (int r = 1; r <= 25; ++r) {
    console.locate(r, 1);
    console.print("row " + std::to_string(r));
  }
  console.locate(24, 3);
  console.printLine();
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.screen().rowText(1).substr(0, 5), "row 2");
  EXPECT_EQ(console.screen().rowText(23).substr(0, 6), "row 24");
  EXPECT_EQ(console.screen().rowText(24), std::string(80, ' '));
  EXPECT_EQ(console.screen().rowText(25).substr(0, 6), "row 25");

  console.locate(25, 10);
  console.printLine("x");
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.screen().rowText(25).substr(0, 10), "row 25   x");
  EXPECT_EQ(console.screen().rowText(23).substr(0, 1), " ");  // scrolled once more
}

TEST_F(ConsoleTest, ALineEndErasesNothing) {
  console.locate(3, 1);
  console.print("keep this");
  console.locate(2, 1);
  console.printLine("ab");
  EXPECT_EQ(console.row(), 3);
  EXPECT_EQ(console.screen().rowText(3).substr(0, 9), "keep this");
}

TEST_F(ConsoleTest, AfterColumn80TheNextRowIsReportedAndUsed) {
  console.locate(4, 80);
  console.print("A");
  EXPECT_EQ(console.row(), 5);
  console.print("B");
  EXPECT_EQ(console.screen().at(4, 80), 'A');
  EXPECT_EQ(console.screen().at(5, 1), 'B');
  // A line end right after column 80 moves down one row, not two.
  console.locate(8, 71);
  console.printLine("0123456789");
  EXPECT_EQ(console.row(), 9);
  console.locate(24, 80);
  console.print("Z");
  EXPECT_EQ(console.row(), 24);
}

TEST_F(ConsoleTest, TheFitRuleMovesALongTextToTheNextRow) {
  console.locate(7, 75);
  console.print("0123456789");
  EXPECT_EQ(console.screen().rowText(7), std::string(80, ' '));
  EXPECT_EQ(console.screen().rowText(8).substr(0, 10), "0123456789");

  console.locate(12, 69);
  console.printNumber(810000100.0f);  // 14 characters: to the next row
  console.print("K");
  EXPECT_EQ(console.screen().rowText(13).substr(0, 15), " 8.100001E+08 K");
  EXPECT_EQ(console.screen().rowText(12), std::string(80, ' '));

  console.locate(15, 69);
  console.printNumber(1234.567f);  // 10 characters: they fit
  EXPECT_EQ(console.screen().rowText(15).substr(68, 10), " 1234.567 ");

  // From column 1 nothing moves: a text longer than a row just wraps.
  console.locate(18, 1);
  console.print(std::string(85, 'w'));
  EXPECT_EQ(console.screen().at(18, 80), 'w');
  EXPECT_EQ(console.screen().rowText(19).substr(0, 6), "wwwww ");
}

TEST_F(ConsoleTest, PauseWaitsOnTheClockAndEndsAtMidnight) {
  backend.setClock(23 * 3600 + 59 * 60 + 58);  // 23:59:58
  console.pause(5);
  EXPECT_LT(backend.clock(), 0.05);  // ended when the clock fell back to 0
  EXPECT_GE(backend.idleMilliseconds(), 2000);

  backend.setClock(100);
  console.pause(5);
  EXPECT_NEAR(backend.clock(), 105, 0.02);
}

TEST_F(ConsoleTest, KeysTypedDuringAPauseStartTheNextReply) {
  backend.type("12\n");
  console.pause(5);
  console.locate(1, 1);
  EXPECT_EQ(console.askNumber(""), 12);
}

TEST_F(ConsoleTest, APauseNobodyWatchesIsPresentedAndNotWaitedOut) {
  backend.skipPauses();
  backend.type("12\n");
  console.print("shown");
  backend.setClock(100);
  console.pause(5);
  EXPECT_EQ(backend.clock(), 100);
  EXPECT_EQ(backend.idleMilliseconds(), 0);
  EXPECT_EQ(backend.lastScreen().rowText(1).substr(0, 5), "shown");
  console.locate(2, 1);
  EXPECT_EQ(console.askNumber(""), 12);  // the keys typed ahead are still there
}

TEST_F(ConsoleTest, StopWithErrorReportsWaitsForOneKeyAndEnds) {
  console.locate(12, 20);
  console.printLine("last line");
  backend.type("typed ahead\n");  // discarded by the stop, so input ends at its key
  try {
    console.stopWithError("Overflow", " while testing");
    FAIL() << "stopWithError returned";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, statusCode(ExitStatus::Failed));
  }
  EXPECT_EQ(backend.pendingKeys(), 0u);
  EXPECT_SCREEN(console.screen(), R"(











                   last line

Overflow while testing
Hit any key to return to system)");
  EXPECT_EQ(console.row(), 16);
}

}  // namespace
}  // namespace quorvel
