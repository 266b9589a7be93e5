// Replies as the user types them, read through the whole console: echo, parsing, the
// "Redo from start" and "Overflow" loops and the line editor.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/reply_parser.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

class ReplyTest : public ::testing::Test {
 protected:
  VirtualBackend backend;
  Console console{backend};

  // Asks once at (5, 1) with the given reply typed, then a good reply "7" if it is refused.
  float ask(const std::string& reply) {
    backend.type(reply + "\n7\n");
    console.locate(5, 1);
    return console.askNumber("N ");
  }
};

TEST_F(ReplyTest, RepliesGiveTheNearestSingleOrAreAskedAgain) {
  struct Case {
    const char* reply;
    float value;     // what the caller receives when accepted
    bool accepted;
  };
  const Case cases[] = {
      {"", 0, true},        {"   ", 0, true},     {"1 000", 1000, true}, {"1e3", 1000, true},
      {"1D3", 1000, true},  {"-.5", -0.5f, true}, {"+", 0, true},        {".", 0, true},
      {"-", 0, true},       {"  42  ", 42, true}, {"0.5", 0.5f, true},   {"1E-50", 0, true},
      {"1e-40", 1e-40f, true}, {"3.4028235e38", 3.4028235e38f, true},
      {"1.e2", 100, true},  {"\t2", 2, true},
      {"abc", 7, false},    {"1,5", 7, false},    {"12abc", 7, false},   {"1 2x", 7, false},
      {"1E39", 7, false},   {"\"5\"", 7, false},  {"5,", 7, false},      {"--5", 7, false},
      {"1.2.3", 7, false},  {"e5", 7, false},     {"1e5e5", 7, false},
  };
  for (const auto& c : cases) {
    VirtualBackend fresh;
    Console freshConsole(fresh);
    fresh.type(std::string(c.reply) + "\n7\n");
    freshConsole.locate(5, 1);
    const float got = freshConsole.askNumber("N ");
    EXPECT_EQ(got, c.value) << "reply |" << c.reply << "|";
    EXPECT_EQ(fresh.replyScreens().size() == 1, c.accepted) << "reply |" << c.reply << "|";
  }
}

TEST_F(ReplyTest, OverflowIsReportedBeforeRedoFromStart) {
  EXPECT_EQ(ask("1E39"), 7);
  EXPECT_SCREEN(console.screen(), R"(




N ? 1E39

Overflow
Redo from start
N ? 7)");
}

TEST_F(ReplyTest, EditingKeysChangeTheReplyBeforeEnter) {
  // "13", Left, insert "2" -> "123"; Home, Delete -> "23"; End, Backspace, "9" -> "29".
  backend.type("13");
  backend.pushKey(Key::of(Key::Kind::Left));
  backend.type("2");
  backend.pushKey(Key::of(Key::Kind::Home));
  backend.pushKey(Key::of(Key::Kind::Delete));
  backend.pushKey(Key::of(Key::Kind::End));
  backend.type("\b9\n");
  console.locate(3, 10);
  EXPECT_EQ(console.askNumber("X "), 29);
  EXPECT_EQ(console.screen().rowText(3).substr(0, 16), "         X ? 29 ");
  EXPECT_EQ(console.row(), 4);
}

TEST_F(ReplyTest, ARefusedKeyBeepsAndNeverReachesTheScreen) {
  backend.pushKey(Key::of(Key::Kind::Refused));
  backend.pushKey(Key::of(Key::Kind::Backspace));  // nothing to delete
  backend.type("4\n");
  console.locate(1, 1);
  EXPECT_EQ(console.askNumber(""), 4);
  EXPECT_EQ(backend.beeps(), 2);
  EXPECT_EQ(console.screen().rowText(1).substr(0, 4), "? 4 ");
}

TEST_F(ReplyTest, AReplyHoldsAtMost255Characters) {
  backend.type(std::string(300, '0') + "\n");
  console.locate(2, 1);
  EXPECT_EQ(console.askNumber(""), 0);
  EXPECT_EQ(backend.beeps(), 45);
  // "? " and 255 digits: rows 2 to 5 hold 257 cells, the last one at (5, 17).
  EXPECT_EQ(console.screen().at(5, 17), '0');
  EXPECT_EQ(console.screen().at(5, 18), ' ');
}

TEST_F(ReplyTest, ALongReplyThatWrapsPastRow24ScrollsAndKeepsItsText) {
  backend.type(std::string(100, '0') + "5\n");
  console.locate(24, 1);
  console.print("P");
  EXPECT_EQ(console.askNumber(""), 5);
  // The echo scrolled the screen once and the line end after Enter once more, so the reply
  // now stands on rows 22 and 23: 77 zeros after "P? ", then 23 zeros and the 5.
  EXPECT_EQ(console.screen().rowText(22), "P? " + std::string(77, '0'));
  EXPECT_EQ(console.screen().rowText(23).substr(0, 25), std::string(23, '0') + "5 ");
  EXPECT_EQ(console.screen().rowText(24), std::string(80, ' '));
  EXPECT_EQ(console.row(), 24);
}

TEST_F(ReplyTest, WaitEnterIgnoresTheReplyUnlessItHoldsTwoItems) {
  backend.type("two words\n\"a,b\"\na,b\n\"x\" y\nok\n");
  console.locate(3, 5);
  console.waitEnter("Go ");  // two words: ignored
  console.locate(8, 5);
  console.waitEnter("Go ");  // a quoted comma: ignored
  console.locate(12, 5);
  console.waitEnter("Go ");  // a,b, then "x" y: asked again twice; then ok
  EXPECT_EQ(backend.replyScreens().size(), 5u);
  EXPECT_SCREEN(console.screen(), R"(


    Go two words




    Go "a,b"



    Go a,b

Redo from start
Go "x" y

Redo from start
Go ok)");
}

TEST_F(ReplyTest, EndOfInputEndsTheRun) {
  console.locate(1, 1);
  try {
    console.askNumber("N ");
    FAIL() << "askNumber returned without input";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, statusCode(ExitStatus::InputEnded));
  }
}

TEST(ReplyParser, QuotedItemsAndCommas) {
  EXPECT_TRUE(isSingleItemReply(""));
  EXPECT_TRUE(isSingleItemReply("  \"unterminated, still one"));
  EXPECT_FALSE(isSingleItemReply("\"a\",b"));
  EXPECT_FALSE(isSingleItemReply(","));
  EXPECT_EQ(parseNumberReply("1e99999999999999999999").verdict, NumberReply::Verdict::Overflow);
  EXPECT_EQ(parseNumberReply("-1e99999999999999999999").verdict, NumberReply::Verdict::Overflow);
  EXPECT_EQ(parseNumberReply("1e-99999999999999999999").value, 0.0f);
  EXPECT_EQ(parseNumberReply("0e99999999").value, 0.0f);
  EXPECT_EQ(parseNumberReply(std::string(200, '0') + "1.5").value, 1.5f);
}

}  // namespace
}  // namespace quorvel
