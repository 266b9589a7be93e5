#include "numeric/polynomial.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

Polynomial product(const Polynomial& a, const Polynomial& b) {
  Polynomial p(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
  }
  return p;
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
