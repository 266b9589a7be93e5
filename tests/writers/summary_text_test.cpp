// The summary in 80 columns: every line fits, and every column holds the figure the JSON
// summary gives, to the digits the column shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/check_run.h"
#include "support/json_reader.h"

namespace quorvel {
namespace {

using testing::check;
using testing::bracketed;
using testing::CheckRun;
using Args = std::vector<std::string>;

// The summary in 80 columns, whatever the series; --wide is the full line.
TEST(CheckCommandLine, SummaryFitsEightyColumnsUnlessWide) {
  for (const Args& args : {Args{}, Args{"--series", "E12"}, Args{"--series=E192"}}) {
    SCOPED_TRACE(bracketed(args));
    const CheckRun run = check(args);
    ASSERT_EQ(run.status, 0);
    std::istringstream in(run.out);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
      EXPECT_LE(line.size(), 80u) << line;
      // The width check counts bytes, which equal columns only if each byte prints as one. Tabs
      // and the bytes of multibyte characters are outside this set and fail.
      EXPECT_EQ(line.find_first_not_of(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "[]_abcdefghijklmnopqrstuvwxyz|"),
                std::string::npos)
          << "a byte that is not one column: " << line;
    }
    // There is one row for each of the 117 designs, so a summary with any heading has more lines
    // than that.
    EXPECT_GT(lines, 117);
  }
  // At least one line must pass 80 columns here, which shows that the option changes the output.
  const CheckRun wide = check({"--wide"});
  std::istringstream in(wide.out);
  std::size_t widest = 0;
  for (std::string line; std::getline(in, line);) widest = std::max(widest, line.size());
  EXPECT_GT(widest, 80u);
}


// A column of a row, without its padding.
std::string column(const std::string& line, std::size_t from, std::size_t width) {
  // The start is clamped because substr throws when it lies past the end, so a short row gives an
  // empty column. A column of spaces also ends up empty: the first erase removes everything and
  // the second starts at npos + 1, which is 0.
  std::string s = line.substr(std::min(from, line.size()), width);
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A number as a column shows it, with k or M for thousands or millions.
double shownNumber(const std::string& text) {
  char* end = nullptr;
  // strtod stops at the first character that is not part of the number, so end points at the
  // suffix: "1.5k" gives 1.5, then 1500. Text without a number gives 0.
  double x = std::strtod(text.c_str(), &end);
  if (*end == 'k') x *= 1e3;
  if (*end == 'M') x *= 1e6;
  return x;
}

// Within the rounding of three significant digits (or one, in the exponent form).
void expectShown(const std::string& text, double value, const char* what) {
  // Three digits are coarsest at 1.00, where half a unit of the last digit is 0.5 % of the value;
  // 0.0051 adds a little slack. One digit can be off by a third, as when 1.5 shows as 2.
  const double allowed = (text.find('e') != std::string::npos ? 0.5 : 0.0051) * std::fabs(value);
  EXPECT_NEAR(shownNumber(text), value, allowed) << what << " " << text;
}

// An error in per cent: one decimal below 100 %, whole per cent above.
void expectError(const std::string& text, const JsonValue& error, const char* what) {
  // A null error has no figure to compare, so its column must be blank or a dash.
  if (error.type == JsonValue::Type::Null) {
    EXPECT_TRUE(text.empty() || text == "-") << what << " " << text;
    return;
  }
  const double p = 100 * error.number;
  // The limit is 99.95 because from there one decimal would round to 100.0. Each tolerance is half
  // the last shown digit plus slack for floating point.
  EXPECT_NEAR(shownNumber(text), p, std::fabs(p) < 99.95 ? 0.051 : 0.51) << what << " " << text;
}

TEST(SummaryText, EveryColumnHoldsTheJsonFigure) {
  const CheckRun text = check({});
  const JsonValue json = JsonReader::parse(check({"--json"}).out);
  ASSERT_EQ(json["designs"].items.size(), 117u);
  for (const JsonValue& d : json["designs"].items) {
    const std::string label = d["label"].text;
    SCOPED_TRACE(label);
    // The newline and the trailing space tie the match to a whole label at the start of a row, so
    // a label that begins a longer one cannot find the wrong row.
    const std::size_t at = text.out.find("\n" + label + " ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = text.out.substr(at + 1, text.out.find('\n', at + 1) - at - 1);
    SCOPED_TRACE(line);
    // One column serves both kinds of design: it holds Q where the claim has a q member, and the
    // ripple otherwise.
    const bool q = d["claimed"].members.count("q") > 0;
    const char* middle = q ? "q" : "ripple_db";
    EXPECT_EQ(column(line, 0, 15), label);
    expectShown(column(line, 16, 3), d["claimed"]["gain"].number, "claimed gain");
    if (d["claimed"].members.count(middle) > 0 && d["claimed"][middle].type == JsonValue::Type::Number) {
      expectShown(column(line, 20, 3), d["claimed"][middle].number, "claimed middle");
    } else {
      EXPECT_EQ(column(line, 20, 3), "-");
    }
    expectShown(column(line, 24, 4), d["realised"]["gain"].number, "realised gain");
    if (d["realised"].members.count(middle) > 0 && d["realised"][middle].type == JsonValue::Type::Number) {
      expectShown(column(line, 29, 5), d["realised"][middle].number, "realised middle");
    }
    expectShown(column(line, 35, 4), d["realised"]["frequency_hz"].number, "realised f");
    expectError(column(line, 40, 5), d["errors"]["gain"], "gain error");
    // The errors object calls its member "ripple", not "ripple_db", so middle cannot serve as the
    // key here.
    if (d["errors"].members.count(q ? "q" : "ripple") > 0) {
      expectError(column(line, 46, 5), d["errors"][q ? "q" : "ripple"], "middle error");
    }
    expectError(column(line, 52, 5), d["errors"]["frequency"], "f error");
    EXPECT_EQ(column(line, 58, 3), d["exact_reaches_label"].boolean ? "yes" : "NO");
    EXPECT_NEAR(shownNumber(column(line, 62, 4)), 100 * d["series_worst_error"].number, 0.051);
    const JsonValue& gbw = d["least_gbw_hz"];
    if (gbw.type == JsonValue::Type::Number) {
      expectShown(column(line, 67, 5), gbw.number, "GBW");
    } else {
      // The word is eight letters long and runs past the five columns of a GBW figure, hence the
      // wider cut.
      EXPECT_EQ(column(line, 67, 8), "UNSTABLE");
    }
    // Comparing the two booleans checks both directions: a design that is off must carry the mark,
    // and no other may.
    EXPECT_EQ(line.ends_with(" OFF"), d["off"].boolean);
  }
}

}  // namespace
}  // namespace quorvel
