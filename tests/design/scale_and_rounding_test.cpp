// The common core of every design: the scale factor, the display rounding, component values
// and the stops on arithmetic errors.

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/number_format.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "design/capacitor_frequency_screen.h"
#include "design/component_values.h"
#include "design/display_rounding.h"
#include "design/scale_factor.h"
#include "support/screen_compare.h"

namespace quorvel {
namespace {

TEST(RoundForDisplay, KeepsTheDigitsOfItsBandFromTheStoredValue) {
  struct Case {
    float value;
    const char* shown;
  };
  const Case cases[] = {
      {53.85f, " 53.8 "},   // held as 53.849998...: scaled in extended precision, not 53.9
      {1.115f, " 1.12 "},   // held as 1.1150000095...
      {1.005f, " 1 "},      // held as 1.0049999...
      {1234.7f, " 1234 "},  // cut off, not rounded
      {0.9996f, " 1 "},     {99.96f, " 100 "},   {999.5f, " 1000 "},   {0.0005f, " .001 "},
      {0.5305f, " .53 "},   {0.0004f, " 0 "},    {-0.0004f, " 0 "},    {-0.0006f, "-.001 "},
      {-7.0f, "-7 "},       {-1234.5678f, "-1234.568 "},               {2.25f, " 2.25 "},
      {11.3f, " 11.3 "},    {999.4f, " 999 "},   {8.66f, " 8.66 "},
      {2249999872.0f, " 2.25E+09 "},             {3.4e38f, " 3.4E+38 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(roundForDisplay(c.value)), c.shown) << "value " << c.value;
  }
}

struct Screen3Fixture : ::testing::Test {
  VirtualBackend backend;
  Console console{backend};
  Program program{console};
};

using ScaleFactor = Screen3Fixture;

TEST_F(ScaleFactor, IsOneHundredOverFTimesCStoredOnce) {
  struct Case {
    float c, f, k;
  };
  const Case cases[] = {
      {1.0f, 100.0f, 1.0f},
      {0.01f, 1000.0f, 10.0f},
      {0.0047f, 1000.0f, 21.276596f},  // the single nearest 21.2765957
      {-0.01f, 1000.0f, -10.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(computeScaleK(console, c.f, c.c), c.k) << c.c << " " << c.f;
}

TEST_F(ScaleFactor, TheCapacitorScreenAsksCThenTheFrequencyNamedByTheFamily) {
  program.frequencyWord = "center";
  backend.type(".01\n1000\n");
  askCapacitorAndFrequency(program);
  EXPECT_EQ(program.capacitorC, 0.01f);
  EXPECT_EQ(program.frequencyHz, 1000.0f);
  EXPECT_EQ(program.scaleK, 10.0f);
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

TEST_F(ScaleFactor, AZeroProductStopsWithDivisionByZeroAfterTheFrequency) {
  for (const char* keys : {"0\n1000\n", "1\n\n", "\n\n"}) {
    VirtualBackend b;
    Console c(b);
    Program p(c);
    p.frequencyWord = "cutoff";
    b.type(keys);
    b.type("x");  // the key that ends the report
    try {
      askCapacitorAndFrequency(p);
      FAIL() << "no stop for " << keys;
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.status, static_cast<int>(ExitStatus::StoppedWithError));
    }
    EXPECT_EQ(c.screen().rowText(14).substr(0, 17), "Division by zero ");
    EXPECT_EQ(c.screen().rowText(15).substr(0, 32), "Hit any key to return to system ");
    EXPECT_EQ(c.screen().at(14, 79), 186);  // the frame's right border survives
    EXPECT_EQ(b.pendingKeys(), 0u);
  }
  // The picture of the first case, up to the report.
  VirtualBackend b;
  Console c(b);
  Program p(c);
  p.frequencyWord = "cutoff";
  b.type("0\n1000\n");
  EXPECT_THROW(askCapacitorAndFrequency(p), RunEnd);
  EXPECT_EQ(c.screen().rowText(10), "║                  Select a value for C in uF ? 0                             ║ ");
  EXPECT_EQ(c.screen().rowText(12), "║                  What is the cutoff frequency in Hz ? 1000                  ║ ");
  EXPECT_EQ(c.screen().rowText(13), "║                                                                             ║ ");
}

TEST_F(ScaleFactor, AKBeyondSinglePrecisionStopsWithOverflow) {
  program.frequencyWord = "cutoff";
  backend.type("1e-20\n1e-20\n ");
  EXPECT_THROW(askCapacitorAndFrequency(program), RunEnd);
  EXPECT_EQ(console.screen().rowText(14).substr(0, 9), "Overflow ");
  EXPECT_EQ(console.screen().rowText(15).substr(0, 31), "Hit any key to return to system");
}

using ComponentValues = Screen3Fixture;

TEST_F(ComponentValues, ResistorsAreCoefficientTimesKAndTheShuntIsCOrTwiceC) {
  const DesignEntry entry{"test", Family::LowPass, 1, std::nullopt, 6.0f, std::nullopt,
                          {16.0f, 3.2f, 2.25f, 0.625f}, 4, 2, std::nullopt};
  program.scaleK = 10.0f;
  program.capacitorC = 0.0123456f;
  computeComponentValues(program, entry);
  EXPECT_EQ(program.resistorValues[3], 6.25f);
  EXPECT_EQ(program.resistorValues[1], 32.0f);
  EXPECT_EQ(formatNumber(program.shuntCapacitor), " .0246912 ");
  roundResistorsForDisplay(program, 4);
  EXPECT_EQ(formatNumber(program.resistorValues[2]), " 22.5 ");

  program.scaleK = -10.0f;
  program.capacitorC = -0.01f;
  computeComponentValues(program, entry);
  roundResistorsForDisplay(program, 4);
  EXPECT_EQ(formatNumber(program.resistorValues[0]), "-160 ");
  EXPECT_EQ(formatNumber(program.shuntCapacitor), "-.02 ");
}

TEST_F(ComponentValues, AValueBeyondSinglePrecisionStopsWithOverflow) {
  const DesignEntry entry{"test", Family::LowPass, 1, std::nullopt, 2.0f, std::nullopt,
                          {7.0f, 7.0f, 2.25f, 1.13f}, 4, 1, std::nullopt};
  program.scaleK = 1e38f;
  backend.type(" ");
  console.locate(14, 20);
  console.printLine("last question");
  EXPECT_THROW(computeComponentValues(program, entry), RunEnd);
  EXPECT_EQ(console.screen().rowText(16).substr(0, 9), "Overflow ");
}

}  // namespace
}  // namespace quorvel
