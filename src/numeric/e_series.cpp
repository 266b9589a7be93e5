#include "numeric/e_series.h"

#include <array>
#include <cmath>

namespace quorvel {

namespace {

constexpr std::array<int, 6> kE6{10, 15, 22, 33, 47, 68};

constexpr std::array<int, 12> kE12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};

constexpr std::array<int, 24> kE24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                   33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};

constexpr std::array<int, 48> kE48{100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                   178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                   316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                   562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};

constexpr std::array<int, 96> kE96{
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

constexpr std::array<int, 192> kE192{
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120,
    121, 123, 124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145,
    147, 149, 150, 152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176,
    178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213,
    215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312,
    316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379,
    383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448, 453, 459,
    464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816,
    825, 835, 845, 856, 866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988};

// Member i of the series as a value (i may run past either end into the next decades).
double member(ESeries series, long long i) {
  const std::span<const int> m = seriesMantissas(series);
  const long long n = static_cast<long long>(m.size());
  long long decade = i >= 0 ? i / n : -((-i + n - 1) / n);
  const long long k = i - decade * n;
  return m[static_cast<std::size_t>(k)] * std::pow(10.0, static_cast<double>(decade - (seriesDigits(series) - 1)));
}

// The index of the largest member not above x (to within a relative 1E-6, so that a member
// held as a float counts as itself); x positive and finite. Near the top of the doubles the
// next member is infinite, and the count stops below it.
long long floorIndex(ESeries series, double x) {
  const long long n = seriesSize(series);
  long long i = static_cast<long long>(std::floor(std::log10(x) * static_cast<double>(n))) - 2;
  while (std::isfinite(member(series, i + 1)) && member(series, i + 1) <= x * (1 + 1e-6)) ++i;
  while (member(series, i) > x * (1 + 1e-6)) --i;
  return i;
}

}  // namespace

std::span<const int> seriesMantissas(ESeries series) {
  switch (series) {
    case ESeries::E6: return kE6;
    case ESeries::E12: return kE12;
    case ESeries::E24: return kE24;
    case ESeries::E48: return kE48;
    case ESeries::E96: return kE96;
    case ESeries::E192: return kE192;
  }
  return kE96;
}

int seriesSize(ESeries series) { return static_cast<int>(seriesMantissas(series).size()); }

int seriesDigits(ESeries series) {
  return series == ESeries::E6 || series == ESeries::E12 || series == ESeries::E24 ? 2 : 3;
}

std::string seriesName(ESeries series) { return "E" + std::to_string(seriesSize(series)); }

std::optional<ESeries> seriesNamed(std::string_view name) {
  for (ESeries s : kAllSeries) {
    if (name == seriesName(s)) return s;
  }
  return std::nullopt;
}

std::optional<ESeries> capacitorSeriesNamed(std::string_view name) {
  for (ESeries s : kCapacitorSeries) {
    if (name == seriesName(s)) return s;
  }
  return std::nullopt;
}

SeriesNeighbours seriesNeighbours(ESeries series, double x) {
  if (!(x > 0) || !std::isfinite(x)) return {x, x};  // no member next to it: x both ways
  const long long i = floorIndex(series, x);
  const double below = member(series, i);
  if (std::fabs(below / x - 1) <= 1e-6) return {below, below};
  return {below, member(series, i + 1)};
}

double nearestInSeries(ESeries series, double x) {
  const SeriesNeighbours n = seriesNeighbours(series, x);
  return x / n.below <= n.above / x ? n.below : n.above;
}

bool isSeriesMember(ESeries series, double x) {
  const SeriesNeighbours n = seriesNeighbours(series, x);
  return n.below == n.above;
}

}  // namespace quorvel
