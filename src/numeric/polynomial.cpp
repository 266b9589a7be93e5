#include "numeric/polynomial.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quorvel {

Polynomial product(const Polynomial& a, const Polynomial& b) {
  Polynomial p(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
  }
  return p;
}

Polynomial derivative(const Polynomial& p) {
  if (p.size() <= 1) return {0.0L};
  Polynomial d(p.size() - 1);
  for (std::size_t k = 1; k < p.size(); ++k) d[k - 1] = static_cast<long double>(k) * p[k];
  return d;
}

long double valueAt(const Polynomial& p, long double x) {
  long double v = 0;
  for (std::size_t i = p.size(); i-- > 0;) v = v * x + p[i];
  return v;
}

namespace {

// Roots are found to this relative width: a hundredth of a double's rounding, a few steps
// short of the last bit of a long double (which rounding in p itself may never settle).
constexpr long double kRootTolerance = 1e-18L;

// The root of p in (a, b), where p is monotonic and p(a) >= 0 is `aAbove` and p(b) is not.
long double rootInBracket(const Polynomial& p, const Polynomial& slope, long double a, long double b, bool aAbove) {
  // A bracket over decades of positive numbers is halved in the logarithm.
  auto middle = [](long double lo, long double hi) { return lo > 0 && hi > 4 * lo ? std::sqrt(lo * hi) : (lo + hi) / 2; };
  long double x = middle(a, b);
  for (int step = 0; step < 200; ++step) {
    const long double f = valueAt(p, x);
    if ((f >= 0) == aAbove) {
      a = x;
    } else {
      b = x;
    }
    const long double d = valueAt(slope, x);
    const long double next = d != 0 ? x - f / d : middle(a, b);
    if (!(next > a && next < b)) {
      x = middle(a, b);
      if (b - a <= kRootTolerance * std::fabs(x)) return x;
      continue;
    }
    if (std::fabs(next - x) <= kRootTolerance * std::fabs(next)) return next;
    x = next;
  }
  return x;
}

}  // namespace

std::vector<long double> signChanges(const Polynomial& p, long double lo, long double hi) {
  std::size_t size = p.size();
  while (size > 1 && p[size - 1] == 0) --size;
  const Polynomial q(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(size));
  std::vector<long double> found;
  if (size < 2 || !(lo < hi)) return found;
  if (size == 2) {
    const long double r = -q[0] / q[1];
    if (r > lo && r < hi) found.push_back(r);
    return found;
  }
  const Polynomial slope = derivative(q);
  // Between the turning points p is monotonic. A turning point where p is zero to within
  // rounding is a root of even multiplicity (or, with odd, part of one crossing): it bounds no
  // interval, so that rounding on either side of it makes no pair of crossings.
  std::vector<long double> ends{lo};
  for (long double t : signChanges(slope, lo, hi)) {
    long double size = 0, power = 1;
    for (long double c : q) {
      size += std::fabs(c) * power;
      power *= std::fabs(t);
    }
    if (std::fabs(valueAt(q, t)) > 64 * std::numeric_limits<long double>::epsilon() * size) ends.push_back(t);
  }
  ends.push_back(hi);
  long double a = ends[0];
  bool aAbove = valueAt(q, a) >= 0;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    const long double b = ends[i];
    const bool bAbove = valueAt(q, b) >= 0;
    if (aAbove != bAbove) {
      const long double r = rootInBracket(q, slope, a, b, aAbove);
      if (r > lo && r < hi) found.push_back(r);
    }
    a = b;
    aAbove = bAbove;
  }
  return found;
}

namespace {

Complex evaluate(const std::vector<Complex>& p, Complex z, Complex* d1, Complex* d2) {
  Complex v = 0, a = 0, b = 0;
  for (std::size_t i = p.size(); i-- > 0;) {
    b = b * z + a;
    a = a * z + v;
    v = v * z + p[i];
  }
  *d1 = a;
  *d2 = 2.0L * b;
  return v;
}

// One root of p by Laguerre's method, which converges from any start for polynomials with
// real roots and in practice for these as well.
Complex laguerreRoot(const std::vector<Complex>& p, Complex z) {
  const long double n = static_cast<long double>(p.size() - 1);
  for (int step = 0; step < 200; ++step) {
    Complex d1, d2;
    const Complex v = evaluate(p, z, &d1, &d2);
    if (std::abs(v) == 0) return z;
    const Complex g = d1 / v, h = g * g - d2 / v;
    const Complex root = std::sqrt((n - 1) * (n * h - g * g));
    Complex den = std::abs(g + root) > std::abs(g - root) ? g + root : g - root;
    const Complex dz = std::abs(den) > 0 ? n / den : std::polar(1 + std::abs(z), static_cast<long double>(step));
    z -= dz;
    if (std::abs(dz) <= 1e-18L * std::abs(z)) return z;
  }
  return z;
}

}  // namespace

std::vector<Complex> polynomialRoots(const Polynomial& p, long double scale) {
  // In z = s / scale the roots that matter lie near the unit circle.
  std::vector<Complex> b;
  long double largest = 0, power = 1;
  for (long double a : p) {
    b.emplace_back(a * power);
    largest = std::max(largest, std::fabs(a * power));
    power *= scale;
  }
  while (b.size() > 1 && std::abs(b.back()) <= 1e-13L * largest) b.pop_back();
  std::vector<Complex> roots;
  std::vector<Complex> rest(b.begin(), b.end()), q;
  while (rest.size() > 1) {
    Complex z = laguerreRoot(rest, Complex(0));
    z = laguerreRoot(b, z);  // polished on the whole polynomial
    if (std::fabs(z.imag()) <= 1e-15L * std::abs(z)) z = Complex(z.real(), 0);
    roots.push_back(z * scale);
    // Divide (z - root) out.
    q.assign(rest.size() - 1, Complex(0));
    Complex carry = 0;
    for (std::size_t i = rest.size() - 1; i-- > 0;) {
      carry = rest[i + 1] + carry * z;
      q[i] = carry;
    }
    rest.swap(q);
  }
  return roots;
}

}  // namespace quorvel
