#include "analysis/nodal_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorvel {

namespace {

constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;
// Samples on the circle; more than the degree of any circuit here, so nothing aliases.
constexpr int kCircleSamples = 32;

long double medianResistance(const Circuit& circuit) {
  std::vector<long double> ohms;
  for (const CircuitPart& p : circuit.parts) {
    if (p.kind == CircuitPart::Kind::Resistor) ohms.push_back(p.siValue());
  }
  if (ohms.empty()) return 1;
  std::nth_element(ohms.begin(), ohms.begin() + ohms.size() / 2, ohms.end());
  return ohms[ohms.size() / 2];
}

}  // namespace

NodalModel::NodalModel(const Circuit& circuit)
    : degree_(circuit.capacitorCount() + circuit.amplifierPoleCount()), referenceOhms_(medianResistance(circuit)) {
  const int nodes = circuit.nodeCount() - 1;  // ground has no equation
  sourceRow_ = nodes;
  size_ = nodes + 1 + static_cast<int>(circuit.amplifiers.size());
  outputIndex_ = circuit.output - 1;
  conductance_.assign(static_cast<std::size_t>(size_ * size_), 0);
  capacitance_.assign(static_cast<std::size_t>(size_ * size_), 0);

  auto at = [this](std::vector<long double>& m, int r, int c) -> long double& {
    return m[static_cast<std::size_t>(r * size_ + c)];
  };
  auto stamp = [&](std::vector<long double>& m, int a, int b, long double y) {
    if (a > 0) at(m, a - 1, a - 1) += y;
    if (b > 0) at(m, b - 1, b - 1) += y;
    if (a > 0 && b > 0) {
      at(m, a - 1, b - 1) -= y;
      at(m, b - 1, a - 1) -= y;
    }
  };
  for (const CircuitPart& p : circuit.parts) {
    if (p.kind == CircuitPart::Kind::Resistor) {
      stamp(conductance_, p.nodeA, p.nodeB, referenceOhms_ / p.siValue());
    } else {
      stamp(capacitance_, p.nodeA, p.nodeB, referenceOhms_ * p.siValue());
    }
  }
  // The source: its current enters the input node; its equation is V(input) = 1.
  if (circuit.input > 0) {
    at(conductance_, circuit.input - 1, sourceRow_) -= 1;
    at(conductance_, sourceRow_, circuit.input - 1) = 1;
  }
  for (std::size_t k = 0; k < circuit.amplifiers.size(); ++k) {
    const OpAmp& amp = circuit.amplifiers[k];
    const int row = sourceRow_ + 1 + static_cast<int>(k);
    if (amp.output > 0) at(conductance_, amp.output - 1, row) -= 1;
    if (amp.plus > 0) at(conductance_, row, amp.plus - 1) += 1;
    if (amp.minus > 0) at(conductance_, row, amp.minus - 1) -= 1;
    // A single-pole amplifier: V+ - V- = V(out) / A0 + s V(out) / (2 pi GBW).
    if (amp.model && amp.output > 0) {
      at(conductance_, row, amp.output - 1) -= 1 / static_cast<long double>(amp.model->openLoopGain);
      at(capacitance_, row, amp.output - 1) -= 1 / (kTwoPi * static_cast<long double>(amp.model->gbwHz));
    }
  }
}

NodalModel::Solution NodalModel::solve(Complex s) const {
  // Elimination on the real and imaginary parts held apart, every complex product and quotient
  // written out: the values are finite and scaled near 1, so the library's care for infinite
  // parts and overflow only costs time. Each pivot's reciprocal is taken once.
  const int n = size_, w = n + 1;
  std::vector<long double> re(static_cast<std::size_t>(n * w)), im(static_cast<std::size_t>(n * w));
  std::vector<long double> inverseRe(static_cast<std::size_t>(n)), inverseIm(static_cast<std::size_t>(n));
  std::vector<int> columns;
  columns.reserve(static_cast<std::size_t>(w));
  auto at = [w](int r, int c) { return static_cast<std::size_t>(r * w + c); };
  const long double sr = s.real(), si = s.imag();
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * n + c);
      re[at(r, c)] = conductance_[i] + sr * capacitance_[i];
      im[at(r, c)] = si * capacitance_[i];
    }
    re[at(r, n)] = r == sourceRow_ ? 1 : 0;
  }
  long double detRe = 1, detIm = 0;
  for (int k = 0; k < n; ++k) {
    // The pivot by squared magnitude: the same choice as by magnitude, without a square root.
    int pivot = k;
    long double largest = re[at(k, k)] * re[at(k, k)] + im[at(k, k)] * im[at(k, k)];
    for (int r = k + 1; r < n; ++r) {
      const long double size = re[at(r, k)] * re[at(r, k)] + im[at(r, k)] * im[at(r, k)];
      if (size > largest) {
        pivot = r;
        largest = size;
      }
    }
    if (largest == 0) {
      return {Complex(0), Complex(std::numeric_limits<long double>::quiet_NaN())};
    }
    if (pivot != k) {
      for (int c = k; c <= n; ++c) {
        std::swap(re[at(k, c)], re[at(pivot, c)]);
        std::swap(im[at(k, c)], im[at(pivot, c)]);
      }
      detRe = -detRe;
      detIm = -detIm;
    }
    const long double pr = re[at(k, k)], pi = im[at(k, k)];
    const long double nextRe = detRe * pr - detIm * pi;
    detIm = detRe * pi + detIm * pr;
    detRe = nextRe;
    const long double ir = pr / largest, ii = -pi / largest;
    inverseRe[static_cast<std::size_t>(k)] = ir;
    inverseIm[static_cast<std::size_t>(k)] = ii;
    // The pivot row's nonzero columns beyond the pivot: the equations are sparse.
    columns.clear();
    for (int c = k + 1; c <= n; ++c) {
      if (re[at(k, c)] != 0 || im[at(k, c)] != 0) columns.push_back(c);
    }
    for (int r = k + 1; r < n; ++r) {
      const long double xr = re[at(r, k)], xi = im[at(r, k)];
      if (xr == 0 && xi == 0) continue;
      const long double fr = xr * ir - xi * ii, fi = xr * ii + xi * ir;
      re[at(r, k)] = 0;
      im[at(r, k)] = 0;
      for (const int c : columns) {
        const long double tr = re[at(k, c)], ti = im[at(k, c)];
        re[at(r, c)] -= fr * tr - fi * ti;
        im[at(r, c)] -= fr * ti + fi * tr;
      }
    }
  }
  const Complex det(detRe, detIm);
  if (outputIndex_ < 0) return {det, Complex(0)};
  // Back substitution for the unknowns from the output's index on.
  std::vector<long double> xRe(static_cast<std::size_t>(n)), xIm(static_cast<std::size_t>(n));
  for (int r = n - 1; r >= outputIndex_; --r) {
    long double sumRe = re[at(r, n)], sumIm = im[at(r, n)];
    for (int c = r + 1; c < n; ++c) {
      const long double ar = re[at(r, c)], ai = im[at(r, c)];
      const long double yr = xRe[static_cast<std::size_t>(c)], yi = xIm[static_cast<std::size_t>(c)];
      sumRe -= ar * yr - ai * yi;
      sumIm -= ar * yi + ai * yr;
    }
    const long double ir = inverseRe[static_cast<std::size_t>(r)], ii = inverseIm[static_cast<std::size_t>(r)];
    xRe[static_cast<std::size_t>(r)] = sumRe * ir - sumIm * ii;
    xIm[static_cast<std::size_t>(r)] = sumRe * ii + sumIm * ir;
  }
  const std::size_t o = static_cast<std::size_t>(outputIndex_);
  return {det, Complex(xRe[o], xIm[o])};
}

Complex NodalModel::responseAt(double hz) const {
  return solve(Complex(0, kTwoPi * static_cast<long double>(hz))).response;
}

void NodalModel::samplePolynomials(double nearHz, Polynomial* den, Polynomial* num) const {
  // The roots of unity on the circle, computed once.
  static const std::vector<Complex> unit = [] {
    std::vector<Complex> u;
    for (int k = 0; k < kCircleSamples; ++k) u.push_back(std::polar(1.0L, kTwoPi * k / kCircleSamples));
    return u;
  }();
  const long double radius = kTwoPi * static_cast<long double>(nearHz);
  std::vector<Complex> d(kCircleSamples), nu(kCircleSamples);
  for (int k = 0; k < kCircleSamples; ++k) {
    const Complex s = radius * unit[static_cast<std::size_t>(k)];
    const Solution sol = solve(s);
    d[static_cast<std::size_t>(k)] = sol.determinant;
    nu[static_cast<std::size_t>(k)] = sol.determinant * sol.response;
  }
  auto coefficients = [&](const std::vector<Complex>& values) {
    Polynomial p(static_cast<std::size_t>(degree_ + 1));
    for (int m = 0; m <= degree_; ++m) {
      Complex sum = 0;
      for (int k = 0; k < kCircleSamples; ++k) {
        sum += values[static_cast<std::size_t>(k)] * std::conj(unit[static_cast<std::size_t>(k * m % kCircleSamples)]);
      }
      p[static_cast<std::size_t>(m)] = sum.real() / kCircleSamples / std::pow(radius, m);
    }
    return p;
  };
  if (den) *den = coefficients(d);
  if (num) *num = coefficients(nu);
}

Polynomial NodalModel::denominator(double nearHz) const {
  Polynomial p;
  samplePolynomials(nearHz, &p, nullptr);
  return p;
}

PolePair polePairOf(const Polynomial& quadratic) {
  const long double a0 = quadratic.at(0), a1 = quadratic.at(1), a2 = quadratic.at(2);
  const long double w0 = std::sqrt(std::fabs(a0 / a2));
  // Real roots of opposite signs have no Q; they are unstable all the same.
  const long double q = a0 / a2 > 0 ? w0 * a2 / a1 : std::numeric_limits<long double>::quiet_NaN();
  return {static_cast<double>(w0 / kTwoPi), static_cast<double>(q)};
}

PolePair dominantPolePair(const Polynomial& denominator, double nearHz, int order) {
  if (denominator.size() == 3 && order != 1) return polePairOf(denominator);
  const std::vector<Complex> roots = polynomialRoots(denominator, kTwoPi * static_cast<long double>(nearHz));
  if (order == 1 && !roots.empty()) {
    const Complex* least = &roots.front();
    bool rightHalfPlane = false;
    for (const Complex& r : roots) {
      if (std::abs(r) < std::abs(*least)) least = &r;
      rightHalfPlane = rightHalfPlane || r.real() >= 0;
    }
    return {static_cast<double>(std::abs(*least) / kTwoPi), rightHalfPlane ? -0.5 : 0.5, true};
  }
  const Complex* first = nullptr;
  for (const Complex& r : roots) {  // the complex root of least modulus
    if (r.imag() != 0 && (!first || std::abs(r) < std::abs(*first))) first = &r;
  }
  Complex a, b;
  if (first) {
    a = *first;
    b = std::conj(*first);
  } else {
    if (roots.size() == 1) {  // a first-order section
      const double f0 = static_cast<double>(std::abs(roots[0]) / kTwoPi);
      return {f0, roots[0].real() < 0 ? 0.5 : -0.5, true};
    }
    if (roots.size() < 2) return {0, std::numeric_limits<double>::quiet_NaN()};
    std::size_t least = 0, next = 1;
    if (std::abs(roots[next]) < std::abs(roots[least])) std::swap(least, next);
    for (std::size_t i = 2; i < roots.size(); ++i) {
      if (std::abs(roots[i]) < std::abs(roots[least])) {
        next = least;
        least = i;
      } else if (std::abs(roots[i]) < std::abs(roots[next])) {
        next = i;
      }
    }
    a = roots[least];
    b = roots[next];
  }
  PolePair pair = polePairOf({(a * b).real(), -(a + b).real(), 1});
  bool rightHalfPlane = false;
  for (const Complex& r : roots) rightHalfPlane = rightHalfPlane || r.real() >= 0;
  if (rightHalfPlane && pair.q > 0) pair.q = -pair.q;
  return pair;
}

}  // namespace quorvel
