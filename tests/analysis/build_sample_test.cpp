// The bounded sample of builds: exact up to its capacity, uniform past it, so that its
// quantiles stand within the documented rank error of those of every row.

#include "analysis/build_sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/monte_carlo.h"
#include "numeric/random_stream.h"

namespace quorvel {
namespace {

// Rows of three columns of unlike shapes: skewed to the left, heavy on the right, and one that
// rises with the row's number, which only a sample spread over the whole stream follows.
std::vector<double> row(RandomStream& random, int number) {
  const double u = random.uniform();
  return {-std::pow(u, 4), -std::log1p(-u), number + u};
}

TEST(BuildSample, KeepsEveryRowUpToItsCapacity) {
  BuildSample sample(3, 500, 11);
  RandomStream random(5, 0);
  std::vector<std::vector<double>> all(3);
  for (int r = 0; r < 500; ++r) {
    const std::vector<double> figures = row(random, r);
    const std::optional<std::size_t> slot = sample.offer();
    ASSERT_EQ(slot, static_cast<std::size_t>(r));
    for (std::size_t c = 0; c < 3; ++c) {
      sample.at(*slot, c) = figures[c];
      all[c].push_back(figures[c]);
    }
  }
  EXPECT_EQ(sample.kept(), 500u);
  for (std::size_t c = 0; c < 3; ++c) {
    std::sort(all[c].begin(), all[c].end());
    EXPECT_EQ(sample.sortedColumn(c), all[c]) << "column " << c;
  }
  EXPECT_TRUE(BuildSample(3, 500, 11).sortedColumn(0).empty()) << "no row, no figure";
}

// Past the capacity the memory stays put, and the 5 % and 95 % of the sample lie within one
// percentage point of rank of those of all rows (three standard deviations for 4096 rows).
TEST(BuildSample, PastItsCapacityItsQuantilesStandWithinOnePointOfRank) {
  constexpr int kRows = 200000;
  BuildSample sample(3, kBuildSampleRows, 60063);
  RandomStream random(9, 0);
  std::vector<std::vector<double>> all(3);
  std::size_t taken = 0;
  for (int r = 0; r < kRows; ++r) {
    const std::vector<double> figures = row(random, r);
    for (std::size_t c = 0; c < 3; ++c) all[c].push_back(figures[c]);
    const std::optional<std::size_t> slot = sample.offer();
    if (!slot) continue;
    ASSERT_LT(*slot, kBuildSampleRows);
    ++taken;
    for (std::size_t c = 0; c < 3; ++c) sample.at(*slot, c) = figures[c];
  }
  EXPECT_EQ(sample.offered(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(sample.kept(), kBuildSampleRows);
  // Reservoir sampling replaces about capacity x ln(rows / capacity) rows after the first.
  EXPECT_LT(taken, 6 * kBuildSampleRows) << "rows past the capacity are mostly left out";
  for (std::size_t c = 0; c < 3; ++c) {
    std::sort(all[c].begin(), all[c].end());
    const std::vector<double> kept = sample.sortedColumn(c);
    for (double p : {0.05, 0.95}) {
      SCOPED_TRACE(testing::Message() << "column " << c << ", p " << p);
      const double level = nearestRankQuantile(kept, p);
      EXPECT_GE(level, nearestRankQuantile(all[c], p - 0.01));
      EXPECT_LE(level, nearestRankQuantile(all[c], p + 0.01));
    }
  }
}

}  // namespace
}  // namespace quorvel
