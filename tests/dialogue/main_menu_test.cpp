// The main menu, the closing sequence and the walk between screens, driven as whole runs.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "dialogue/finish_design.h"
#include "dialogue/main_menu.h"
#include "dialogue/run_program.h"
#include "support/program_run.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

constexpr const char* kMainMenu = R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║             Select a filter type from the following ...                     ║
║                                                                             ║
║                            0. Exit                                          ║
║                            1. Low-pass                                      ║
║                            2. High-pass                                     ║
║                            3. Band-pass                                     ║
║                            4. Band-reject                                   ║
║                            5. Program info                                  ║
║                                                                             ║
║                  Enter filter type desired (0-5) ?                          ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)";

constexpr const char* kClosing = R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                  Select one of the following options ...                    ║
║                                                                             ║
║                       0. Return to Main Menu                                ║
║                       1. Exit                                               ║
║                                                                             ║
║                  Enter option (0-1) ?                                       ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)";

using testing::ProgramRun;

TEST(MainMenu, ShowsItsMenuWithTheCursorAfterThePrompt) {
  ProgramRun run("0\n");
  EXPECT_SCREEN(run.reply(0), kMainMenu);
  EXPECT_EQ(run.reply(0).cursorRow, 17);
  EXPECT_EQ(run.reply(0).cursorColumn, 54);
}

TEST(MainMenu, ZeroOrAnEmptyReplyEndsTheRunWithAClearedScreen) {
  for (const char* keys : {"0\n", "\n", "   \n"}) {
    ProgramRun run(keys);
    EXPECT_EQ(run.status, 0) << keys;
    EXPECT_SCREEN(run.console.screen(), "");
    EXPECT_EQ(run.backend.replyScreens().size(), 1u);
  }
}

TEST(MainMenu, AnswersOutOfRangeRedrawTheMenu) {
  ProgramRun run("-1\n0.5\n6\n5.5\n0\n");
  ASSERT_EQ(run.backend.replyScreens().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_SCREEN(run.reply(i), kMainMenu);
}

TEST(MainMenu, DispatchesOnExactEquality) {
  struct Case {
    const char* answer;
    Screen next;
  };
  const Case cases[] = {
      {"1", Screen::LowPassMenu},      {"2", Screen::HighPassMenu},
      {"3", Screen::BandPassMenu},     {"4", Screen::BandRejectDesign},
      {"5", Screen::ProgramInfo},      {"2.5", Screen::LowPassMenu},
      {"4.999", Screen::LowPassMenu},  {"1e0", Screen::LowPassMenu},
      {"3.0", Screen::BandPassMenu},   {"-1\n0", Screen::End},
  };
  for (const auto& c : cases) {
    VirtualBackend backend;
    Console console(backend);
    Program program(console);
    backend.type(std::string(c.answer) + "\n");
    EXPECT_EQ(runMainMenu(program), c.next) << c.answer;
  }
}

TEST(MainMenu, AReplyThatIsNotANumberGetsRedoFromStartBelowThePrompt) {
  VirtualBackend backend;
  Console console(backend);
  Program program(console);
  backend.type("abc\n");
  EXPECT_THROW(runMainMenu(program), RunEnd);
  const ScreenBuffer& screen = backend.replyScreens().at(1);
  EXPECT_EQ(screen.rowText(17), "║                  Enter filter type desired (0-5) ? abc                      ║ ");
  EXPECT_EQ(screen.rowText(18), "║                                                                             ║ ");
  EXPECT_EQ(screen.rowText(19), "Redo from start                                                               ║ ");
  EXPECT_EQ(screen.rowText(20), "Enter filter type desired (0-5) ?                                             ║ ");
  EXPECT_EQ(screen.cursorRow, 20);
  EXPECT_EQ(screen.cursorColumn, 35);
}

TEST(MainMenu, KeysTypedDuringTheSplashAnswerTheMenu) {
  ProgramRun run("3");  // typed during the pause, before the menu asks; input then ends
  const ScreenBuffer& menu = run.backend.lastScreen();
  EXPECT_EQ(menu.at(17, 52), '?');
  EXPECT_EQ(menu.at(17, 54), '3');
  EXPECT_EQ(run.status, 2);
}

TEST(ClosingScreen, ZeroReturnsToTheMainMenuAnyOtherAnswerEnds) {
  struct Case {
    const char* answer;
    Screen next;
  };
  const Case cases[] = {{"0", Screen::MainMenu}, {"", Screen::MainMenu}, {"1", Screen::End},
                        {"0.5", Screen::End},    {"-1", Screen::End},      {"7", Screen::End}};
  for (const auto& c : cases) {
    VirtualBackend backend;
    Console console(backend);
    Program program(console);
    backend.type(std::string("anything at all\n") + c.answer + "\n");
    EXPECT_EQ(finishDesign(program), c.next) << c.answer;
    EXPECT_SCREEN(backend.replyScreens().at(1), kClosing);
    EXPECT_EQ(backend.replyScreens().at(1).cursorColumn, 41);
  }
}

TEST(ClosingScreen, HitEnterIsAskedAgainOnlyForACommaReply) {
  VirtualBackend backend;
  Console console(backend);
  Program program(console);
  backend.type("a,b\nfine\n1\n");
  EXPECT_EQ(finishDesign(program), Screen::End);
  // Row 22's reply, the message and the prompt again: the last line end scrolled them up one.
  const ScreenBuffer& again = backend.replyScreens().at(1);
  EXPECT_EQ(again.rowText(21).substr(0, 54), "                        Hit <Enter> to continue ...a,b");
  EXPECT_EQ(again.rowText(23).substr(0, 16), "Redo from start ");
  EXPECT_EQ(again.rowText(24).substr(0, 28), "Hit <Enter> to continue ... ");
  EXPECT_EQ(again.cursorRow, 24);
  EXPECT_EQ(again.cursorColumn, 28);
}

TEST(ProgramInfo, ShowsTheNoticeThenTheClosingSequence) {
  ProgramRun run("5\n\n0\n0\n");
  ASSERT_EQ(run.backend.replyScreens().size(), 4u);
  EXPECT_SCREEN(run.reply(1), R"(
╔══════════════ Quorvel V1.5 ═════════════════════════════════════════════════╗
║                                                                             ║
║   Every design shown here is a starting point: please verify it first.      ║
║   Quorvel scales a fixed table of normalised coefficients by the factor     ║
║   K = 100 / (f x C) and rounds each resistor for display. The tables        ║
║   assume ideal op-amps and exact parts. Real amplifiers have finite         ║
║   gain and bandwidth, and real parts have tolerances, so a built            ║
║   circuit will differ from the table. Some tabled designs also miss         ║
║   their nominal cutoff, ripple, gain or Q by a noticeable margin.           ║
║   Choose an op-amp whose gain-bandwidth product is well above the gain      ║
║   times the highest frequency of interest, use 1% resistors and stable      ║
║   capacitors, and pick the nearest standard values with care. Check the     ║
║   result with a circuit simulator or on the bench before relying on it.     ║
║   The program is offered as it is, without warranty of any kind.            ║
║                                                                             ║
║                            Quorvel Filter Desk                              ║
║                            Post Box 1500                                    ║
║                            Engineering Row                                  ║
║                                                                             ║
║   Questions and corrections are welcome at the address above.               ║
║                                                                             ║
║                       Hit <Enter> to continue ...                           ║
╚═════════════════════════════════════════════════════════════════════════════╝)");
  EXPECT_EQ(run.reply(1).cursorRow, 22);
  EXPECT_EQ(run.reply(1).cursorColumn, 52);
  EXPECT_SCREEN(run.reply(2), kClosing);
  EXPECT_SCREEN(run.reply(3), kMainMenu);
}

TEST(Navigation, AMillionMenuRedrawsRunInConstantMemory) {
  VirtualBackend backend;
  backend.keepReplyScreens(false);
  Console console(backend);
  Program program(console);
  constexpr int kRedraws = 1'000'000;
  for (int i = 0; i < kRedraws; ++i) backend.type("9\n");
  backend.type("0\n");
  EXPECT_EQ(runProgram(program), 0);
  EXPECT_EQ(backend.pendingKeys(), 0u);
}

}  // namespace
}  // namespace quorvel
