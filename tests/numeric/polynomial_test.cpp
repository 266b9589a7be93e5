// Real sign changes and complex roots of polynomials, against polynomials made from their
// roots.

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "numeric/polynomial.h"

namespace quorvel {
namespace {

Polynomial fromRoots(const std::vector<long double>& roots, long double lead = 1) {
  Polynomial p{lead};
  for (long double r : roots) p = product(p, {-r, 1});
  return p;
}

TEST(Polynomial, SignChangesAreTheRootsOfOddMultiplicityInTheInterval) {
  struct Case {
    const char* name;
    Polynomial p;
    long double lo, hi;
    std::vector<long double> expected;
    double tolerance = 1e-15;  // relative
  };
  const Case cases[] = {
      {"three simple roots", fromRoots({0.5L, 2, 3}), 0, 10, {0.5L, 2, 3}},
      {"only those inside", fromRoots({0.5L, 2, 30}), 1, 10, {2}},
      {"a double root is no change", fromRoots({1, 1, 4}), 0, 10, {4}},
      {"a triple root is one", fromRoots({1, 1, 1}), 0, 10, {1}, 1e-5},
      {"a double root between simple ones", fromRoots({0.5L, 2, 2, 3}), 0, 10, {0.5L, 3}},
      {"close roots both", fromRoots({1, 1 + 1e-6L}), 0, 10, {1, 1 + 1e-6L}, 1e-12},
      {"wide range", fromRoots({1e-6L, 1, 1e6L}, -3), 1e-7L, 1e7L, {1e-6L, 1, 1e6L}},
      {"no real roots", product({1, 0, 1}, {4, 0, 1}), -10, 10, {}},
      {"a constant", {5}, 0, 10, {}},
      {"a line", {-6, 2}, 0, 10, {3}},
      {"zero leading terms", {-6, 2, 0, 0}, 0, 10, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<long double> found = signChanges(c.p, c.lo, c.hi);
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(found[i] / c.expected[i]), 1, c.tolerance) << static_cast<double>(found[i]);
    }
  }
}

TEST(Polynomial, RootsOfAProductAreTheFactorsRoots) {
  // (s^2 + s / 2 + 1)(s + 3)(s - 0.25), scaled to lie near |s| = 1000.
  const long double scale = 1000;
  Polynomial p = product(product({scale * scale, scale / 2, 1}, {3 * scale, 1}), {-0.25L * scale, 1});
  std::vector<Complex> roots = polynomialRoots(p, scale);
  ASSERT_EQ(roots.size(), 4u);
  std::sort(roots.begin(), roots.end(), [](const Complex& a, const Complex& b) { return a.real() < b.real(); });
  EXPECT_NEAR(static_cast<double>(roots[0].real() / scale), -3, 1e-12);
  EXPECT_EQ(roots[0].imag(), 0);
  EXPECT_NEAR(static_cast<double>(roots[1].real() / scale), -0.25, 1e-12);
  EXPECT_NEAR(static_cast<double>(std::fabs(roots[1].imag()) / scale), std::sqrt(1 - 1 / 16.0), 1e-12);
  EXPECT_NEAR(static_cast<double>(roots[3].real() / scale), 0.25, 1e-12);
  EXPECT_EQ(derivative({1, 2, 3}), (Polynomial{2, 6}));
  EXPECT_EQ(valueAt({1, 2, 3}, 2), 17);
}

}  // namespace
}  // namespace quorvel
