#include "analysis/build_sample.h"

#include <algorithm>

namespace quorvel {

namespace {

// The choices draw from a stream of their own, apart from the streams of the builds.
constexpr std::uint64_t kChoiceStream = ~std::uint64_t{0};

}  // namespace

BuildSample::BuildSample(std::size_t columns, std::size_t capacity, std::uint64_t seed)
    : columns_(columns), capacity_(capacity), choice_(seed, kChoiceStream) {}

std::optional<std::size_t> BuildSample::offer() {
  const std::size_t index = offered_++;
  if (kept_ < capacity_) {
    // Room for the whole sample at once, filled (and so touched) only as rows come.
    if (kept_ == 0) figures_.reserve(capacity_ * columns_);
    figures_.resize((kept_ + 1) * columns_);
    return kept_++;
  }
  // Row `index` replaces a kept one with probability capacity / (index + 1).
  const std::uint64_t pick = choice_.next() % (static_cast<std::uint64_t>(index) + 1);
  if (pick < capacity_) return static_cast<std::size_t>(pick);
  return std::nullopt;
}

std::vector<double> BuildSample::sortedColumn(std::size_t column) const {
  std::vector<double> values(kept_);
  for (std::size_t r = 0; r < kept_; ++r) values[r] = figures_[r * columns_ + column];
  std::sort(values.begin(), values.end());
  return values;
}

}  // namespace quorvel
