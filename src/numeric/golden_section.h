#pragma once
// Golden-section search: the extremum of a function of one variable within a bracket that
// holds exactly one.

#include <cmath>

namespace quorvel {

struct GoldenSectionResult {
  double x;
  double value;
};

// The maximum (or minimum) of `value` over [lo, hi], narrowed until the bracket is narrower
// than relativeWidth x hi or `steps` steps are taken.
template <class Value>
GoldenSectionResult goldenSection(const Value& value, double lo, double hi, bool maximum,
                                  int steps, double relativeWidth) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  auto better = [&](double a, double b) { return maximum ? a > b : a < b; };
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double m1 = value(x1), m2 = value(x2);
  for (int i = 0; i < steps && hi - lo > relativeWidth * hi; ++i) {
    if (better(m1, m2)) {
      hi = x2;
      x2 = x1;
      m2 = m1;
      x1 = hi - g * (hi - lo);
      m1 = value(x1);
    } else {
      lo = x1;
      x1 = x2;
      m1 = m2;
      x2 = lo + g * (hi - lo);
      m2 = value(x2);
    }
  }
  return better(m1, m2) ? GoldenSectionResult{x1, m1} : GoldenSectionResult{x2, m2};
}

}  // namespace quorvel
