// The E series as the standard tables give them, and the snapping of a design's values to one:
// members only, and never worse than each value at its nearest member alone.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "design/design_catalogue.h"
#include "analysis/design_check.h"
#include "numeric/e_series.h"
#include "analysis/exact_values.h"
#include "analysis/standard_values.h"
#include "report/design_report.h"
#include "report/report_text.h"

namespace quorvel {
namespace {

TEST(ESeries, TablesAreTheStandardOnes) {
  // Where a table differs from round(10^(i/N)): E24 (and so E12) in eight places, E192 in one.
  std::set<std::tuple<std::string, int, int>> differences;
  for (ESeries s : kAllSeries) {
    const auto m = seriesMantissas(s);
    ASSERT_EQ(static_cast<int>(m.size()), seriesSize(s));
    const double scale = seriesDigits(s) == 2 ? 10 : 100;
    for (std::size_t i = 0; i < m.size(); ++i) {
      if (i > 0) {
        EXPECT_LT(m[i - 1], m[i]);
      }
      const int formula = static_cast<int>(std::lround(scale * std::pow(10.0, static_cast<double>(i) / m.size())));
      if (formula != m[i]) differences.insert({seriesName(s), formula, m[i]});
    }
  }
  const std::set<std::tuple<std::string, int, int>> expected{
      {"E12", 26, 27}, {"E12", 32, 33}, {"E12", 38, 39}, {"E12", 46, 47}, {"E12", 83, 82},
      {"E24", 26, 27}, {"E24", 29, 30}, {"E24", 32, 33}, {"E24", 35, 36}, {"E24", 38, 39},
      {"E24", 42, 43}, {"E24", 46, 47}, {"E24", 83, 82}, {"E192", 919, 920}};
  EXPECT_EQ(differences, expected);
  // Each series is every second member of the next finer one.
  const std::pair<ESeries, ESeries> nested[] = {{ESeries::E12, ESeries::E24},
                                                {ESeries::E48, ESeries::E96},
                                                {ESeries::E96, ESeries::E192}};
  for (const auto& [coarse, fine] : nested) {
    for (std::size_t i = 0; i < seriesMantissas(coarse).size(); ++i) {
      EXPECT_EQ(seriesMantissas(coarse)[i], seriesMantissas(fine)[2 * i]) << seriesName(coarse);
    }
  }
}

TEST(ESeries, NeighboursAcrossDecades) {
  struct Case {
    ESeries series;
    double x, below, above;
  };
  const Case cases[] = {
      {ESeries::E96, 6.5, 6.49, 6.65},       {ESeries::E96, 4.99, 4.99, 4.99},
      {ESeries::E12, 0.095, 0.082, 0.1},     {ESeries::E12, 1000, 1000, 1000},
      {ESeries::E24, 9.5, 9.1, 10},          {ESeries::E192, 9.15, 9.09, 9.2},
      {ESeries::E48, 0.0123, 0.0121, 0.0127}, {ESeries::E24, 2.3e6, 2.2e6, 2.4e6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(seriesName(c.series) + " " + std::to_string(c.x));
    const SeriesNeighbours n = seriesNeighbours(c.series, c.x);
    EXPECT_NEAR(n.below / c.below, 1, 1e-12);
    EXPECT_NEAR(n.above / c.above, 1, 1e-12);
  }
  EXPECT_TRUE(isSeriesMember(ESeries::E96, 6.49f));  // as a float
  EXPECT_FALSE(isSeriesMember(ESeries::E96, 6.5));
  EXPECT_EQ(seriesNamed("E48"), ESeries::E48);
  EXPECT_FALSE(seriesNamed("e48"));
  EXPECT_FALSE(seriesNamed("E6"));
}

TEST(ValueText, DigitsUnitsAndRoundingAcrossUnits) {
  struct Case {
    double ohms;
    int digits;
    const char* text;
  };
  const Case cases[] = {
      {6490.0002, 3, "6.49 kohm"},   {7500, 3, "7.50 kohm"},     {845, 3, "845 ohm"},
      {999.9996, 3, "1.00 kohm"},    {999999.7, 3, "1.00 Mohm"}, {1e6, 2, "1.0 Mohm"},
      {7331.62, 6, "7.33162 kohm"},  {160000, 6, "160.000 kohm"}, {82, 2, "82 ohm"},
      {0.56, 2, "0.56 ohm"},         {2.2e7, 2, "22 Mohm"},
  };
  for (const Case& c : cases) EXPECT_EQ(ohmsText(c.ohms, c.digits), c.text) << c.ohms;
  EXPECT_TRUE(outsideUsualRange(99));
  EXPECT_FALSE(outsideUsualRange(100));
  EXPECT_FALSE(outsideUsualRange(1e7));
  EXPECT_TRUE(outsideUsualRange(1.01e7));
}

TEST(StandardValues, MembersOnlyAndNeverWorseThanNearestSnapping) {
  for (const ESeries series : {ESeries::E12, ESeries::E96}) {
    int better = 0;
    for (const FamilyTable& table : familyTables()) {
      for (const DesignEntry& entry : table.designs) {
        SCOPED_TRACE(std::string(entry.label) + " " + seriesName(series));
        const auto values = designValuesAt(entry, 1, 100, nullptr);
        const ExactValues exact = exactValues(entry, *values, 100);
        const StandardValues snapped = snapToSeries(entry, exact.values, 100, series);
        for (int i = 0; i < entry.coefficientCount; ++i) {
          if (entry.openCircuit && entry.openCircuit->resistor == i) continue;
          EXPECT_TRUE(isSeriesMember(series, snapped.values.resistors[static_cast<std::size_t>(i)])) << i;
          EXPECT_TRUE(isSeriesMember(series, snapped.nearest.resistors[static_cast<std::size_t>(i)])) << i;
        }
        const double chosen = checkDesign(entry, snapped.values, 100).worstError();
        const double nearest = checkDesign(entry, snapped.nearest, 100).worstError();
        EXPECT_LE(chosen, nearest + 1e-9);
        better += chosen < 0.9 * nearest;
      }
    }
    // The combination search finds better sets than plain snapping in many designs.
    EXPECT_GE(better, 20) << seriesName(series);
  }
}

}  // namespace
}  // namespace quorvel
