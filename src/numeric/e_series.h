#pragma once
// The preferred-number series of resistor values, E12 to E192, as the standard tables give
// them: each value's significant digits in one decade (E12 and E24 two digits, E48 to E192
// three). The tables are written out, not computed: eight E24 values and one E192 value
// differ from the rounded 10^(i/N).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

enum class ESeries { E6, E12, E24, E48, E96, E192 };

// The resistor series in ascending order of size, for listing them.
inline constexpr ESeries kAllSeries[] = {ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96,
                                         ESeries::E192};
// The capacitor series: E6 (every second E12 value) as well.
inline constexpr ESeries kCapacitorSeries[] = {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48,
                                               ESeries::E96, ESeries::E192};

std::span<const int> seriesMantissas(ESeries series);  // ascending, 10..91 or 100..988
int seriesSize(ESeries series);                           // 12, 24, 48, 96, 192
int seriesDigits(ESeries series);                         // 2 or 3
std::string seriesName(ESeries series);                   // "E96"
std::optional<ESeries> seriesNamed(std::string_view name);  // exact name, E12 to E192; nothing if unknown
std::optional<ESeries> capacitorSeriesNamed(std::string_view name);  // E6 to E192

// The two members of the series next to a positive value x: the largest not above x and the
// smallest not below it (the same member twice when x is one). A value of 0, below 0,
// infinite or not a number has no member next to it and is given back as both, so that a
// walk along the series from it stops at once.
struct SeriesNeighbours {
  double below;
  double above;
};
SeriesNeighbours seriesNeighbours(ESeries series, double x);

// The member nearest x by ratio.
double nearestInSeries(ESeries series, double x);

// Whether x is a member (to within float rounding of the value).
bool isSeriesMember(ESeries series, double x);

}  // namespace quorvel
