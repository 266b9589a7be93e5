// A figure a report has no value for says why, in every program's text: no "nan", "inf" or
// "0 Hz" where a tolerance run has no stable build, a series' set is unstable, a ripple edge
// is not found, a pole pair never decays, an output reaches full scale nowhere, or no GBW is
// there to take the slew rates at.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "writers/build_report.h"
#include "support/check_run.h"

namespace quorvel {
namespace {

// The first word of `text` that spells a value which is not a number, or " 0 Hz"; empty when
// there is none.
std::string notANumberIn(const std::string& text) {
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (word == "nan" || word == "inf" || word == "infinity") return word;
    word.clear();
  }
  return text.find(" 0 Hz") != std::string::npos ? "0 Hz" : "";
}

TEST(MissingFigureText, EveryFigureWithoutAValueSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    bool design;
    std::vector<std::string> lines;  // each in the text
  };
  const Case cases[] = {
      // No build of the table set is stable: the ripple's spread has no value.
      {{"--values", "table", "hpf2chd6", ".01", "1k"}, false,
       {"  ripple                      -          -          -\n", "  (-: no stable build has the figure)\n"}},
      // Every series' set is unstable.
      {{"--values", "table", "hpf4chc4", ".0047", "100k"}, false,
       {"worst error: E12 none, E24 none, E48 none, E96 none, E192 none\n",
        "  (none: that set is unstable or a claimed figure is not found)\n"}},
      // The E96 set's first stage does not decay (its ripple edge, the pass band's outer end
      // within its ripple, is found all the same).
      {{"--values", "E96", "hpf4chc36", ".01", "1000"}, false,
       {"  ripple edge        995.658 Hz       claimed 1000 Hz      error -0.434 %\n", " Hz, Q infinite\n"}},
      // Op-amps so slow that the second one's output reaches full scale at no frequency.
      {{"--values", "E96", "--gbw", "1e-300", "lpf4chb36", "1e38", "1e-3"}, false, {" V/us        none\n"}},
      // A Q of 50 that A0 alone moves by more than 1 %: no GBW for the slew rates.
      {{"bandpass", "--q", "50", "--f", "1", "--trials", "20"}, true,
       {"No slew rates: they are taken at the\n  all-alike GBW, and no GBW keeps every figure within 1 %.)\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::bracketed(c.args));
    const testing::CheckRun run = c.design ? testing::design(c.args) : testing::check(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(notANumberIn(run.out), "");
    for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line), std::string::npos) << line;
  }
  // In JSON such a figure is null.
  std::vector<std::string> json = cases[4].args;
  json.push_back("--json");
  EXPECT_NE(testing::design(json).out.find("\"slew_at_gbw_hz\": null"), std::string::npos);
}

TEST(MissingFigureText, ToleranceCellsWithoutAnEnd) {
  // A spread with no stable build (not a number) and one whose figure is not found in the
  // builds (an error without end), as the run leaves them.
  DesignHeading heading;
  heading.frequencyName = "ripple edge";
  heading.frequencyHz = 1000;
  ToleranceSection t;
  t.run.trials = 10;
  t.spreads = {{Figure::Gain, 0.01, 0.02, 0.03},
               {Figure::Ripple, NAN, NAN, NAN},
               {Figure::HalfPower, -HUGE_VAL, HUGE_VAL, HUGE_VAL}};
  std::ostringstream out;
  writeToleranceSection(out, heading, t);
  const std::string text = out.str();
  EXPECT_EQ(notANumberIn(text), "");
  EXPECT_NE(text.find("  gain                  +1.00 %    +2.00 %    +3.00 %\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  ripple                      -          -          -\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  -3 dB point (own)   not found  not found  not found\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  (-: no stable build has the figure)\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace quorvel
