#include <gtest/gtest.h>

#include "console/console.h"
#include "console/frame.h"
#include "console/splash.h"
#include "console/virtual_backend.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

constexpr const char* kFrame = R"(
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
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)";

TEST(Frame, DrawsTheFrameOverAnyScreenAndLeavesTheCursorAt2_1) {
  VirtualBackend backend;
  Console console(backend);
  for (int r = 1; r <= 25; ++r) {
    console.locate(r, 1);
    console.print(std::string(80, 'x'));
  }
  drawFrame(console);
  EXPECT_SCREEN(console.screen(), kFrame);
  EXPECT_EQ(console.screen().cursorRow, 2);
  EXPECT_EQ(console.screen().cursorColumn, 1);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(console.screen().at(r, 80), ' ') << "row " << r;
}

TEST(Splash, ShowsThreeLinesForFiveSeconds) {
  VirtualBackend backend;
  Console console(backend);
  backend.setClock(1000);
  showSplash(console);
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
║                                                                             ║
║                       Quorvel Program                                       ║
║                                                                             ║
║                          Active RC Filter Aid                               ║
║                      For The Engineering Community                          ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
║                                                                             ║
╚═════════════════════════════════════════════════════════════════════════════╝)");
  EXPECT_NEAR(backend.clock(), 1005, 0.02);
}

}  // namespace
}  // namespace quorvel
