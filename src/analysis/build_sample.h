#pragma once
// A bounded sample of a stream of builds, each a row of figures (one per frequency, say), for
// their quantiles: the first `capacity` rows are all kept, so that up to there the quantiles
// are exact; past it, each further row replaces a kept one with the chance that keeps the
// sample uniform over every row offered (reservoir sampling), so the memory is capacity x
// columns whatever the number of rows. A row not taken need not even be computed: offer()
// says where it goes before it is made. The choice is seeded, so a run gives the same sample
// every time.
//
// The error past the capacity: the p-quantile of a uniform sample of n rows stands at a rank
// among all rows whose spread is sqrt(p (1 - p) / n); for the 5 % and 95 % of 4096 rows that
// is 0.34 percentage points, and three times that, 1 point, bounds it in practice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "numeric/random_stream.h"

namespace quorvel {

// The rows a tolerance envelope keeps at most.
inline constexpr std::size_t kBuildSampleRows = 4096;
// The builds whose errors a tolerance run's spreads keep at most (their quantiles exact up to
// there; past it, of a uniform sample this size, whose 5 % and 95 % stand within 0.26
// percentage points of rank of those of every build, the median within 0.59: three times the
// spread sqrt(p (1 - p) / n) of the rank of a sample's quantile).
inline constexpr std::size_t kToleranceSampleRows = 65536;

class BuildSample {
 public:
  BuildSample(std::size_t columns, std::size_t capacity, std::uint64_t seed);

  // Offers the next row: the slot its figures go in, or nothing when it is not kept. Call it
  // once per row, in order, and fill the slot (every column) before the next offer.
  std::optional<std::size_t> offer();
  double& at(std::size_t slot, std::size_t column) { return figures_[slot * columns_ + column]; }
  double at(std::size_t slot, std::size_t column) const { return figures_[slot * columns_ + column]; }

  std::size_t offered() const { return offered_; }
  std::size_t kept() const { return kept_; }
  // One column over the kept rows, ascending (for nearestRankQuantile).
  std::vector<double> sortedColumn(std::size_t column) const;

 private:
  std::size_t columns_;
  std::size_t capacity_;
  std::size_t offered_ = 0;
  std::size_t kept_ = 0;
  RandomStream choice_;
  std::vector<double> figures_;  // kept_ rows of columns_, row after row
};

}  // namespace quorvel
