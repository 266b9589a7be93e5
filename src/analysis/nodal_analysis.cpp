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
    : degree_(circuit.capacitorCount()), referenceOhms_(medianResistance(circuit)) {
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
  }
}

NodalModel::Solution NodalModel::solve(Complex s) const {
  const int n = size_;
  std::vector<Complex> a(static_cast<std::size_t>(n * (n + 1)));
  auto cell = [&](int r, int c) -> Complex& { return a[static_cast<std::size_t>(r * (n + 1) + c)]; };
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * n + c);
      cell(r, c) = conductance_[i] + s * capacitance_[i];
    }
    cell(r, n) = r == sourceRow_ ? 1 : 0;
  }
  Complex det = 1;
  for (int k = 0; k < n; ++k) {
    int pivot = k;
    for (int r = k + 1; r < n; ++r) {
      if (std::abs(cell(r, k)) > std::abs(cell(pivot, k))) pivot = r;
    }
    if (cell(pivot, k) == Complex(0)) {
      return {Complex(0), Complex(std::numeric_limits<long double>::quiet_NaN())};
    }
    if (pivot != k) {
      for (int c = k; c <= n; ++c) std::swap(cell(k, c), cell(pivot, c));
      det = -det;
    }
    det *= cell(k, k);
    for (int r = k + 1; r < n; ++r) {
      const Complex factor = cell(r, k) / cell(k, k);
      if (factor == Complex(0)) continue;
      for (int c = k; c <= n; ++c) cell(r, c) -= factor * cell(k, c);
    }
  }
  if (outputIndex_ < 0) return {det, Complex(0)};
  // Back substitution for the unknowns from the output's index on.
  std::vector<Complex> x(static_cast<std::size_t>(n));
  for (int r = n - 1; r >= outputIndex_; --r) {
    Complex sum = cell(r, n);
    for (int c = r + 1; c < n; ++c) sum -= cell(r, c) * x[static_cast<std::size_t>(c)];
    x[static_cast<std::size_t>(r)] = sum / cell(r, r);
  }
  return {det, x[static_cast<std::size_t>(outputIndex_)]};
}

Complex NodalModel::responseAt(double hz) const {
  return solve(Complex(0, kTwoPi * static_cast<long double>(hz))).response;
}

void NodalModel::samplePolynomials(double nearHz, Polynomial* den, Polynomial* num) const {
  const long double radius = kTwoPi * static_cast<long double>(nearHz);
  std::vector<Complex> d(kCircleSamples), nu(kCircleSamples);
  for (int k = 0; k < kCircleSamples; ++k) {
    const Complex s = std::polar(radius, kTwoPi * k / kCircleSamples);
    const Solution sol = solve(s);
    d[static_cast<std::size_t>(k)] = sol.determinant;
    nu[static_cast<std::size_t>(k)] = sol.determinant * sol.response;
  }
  auto coefficients = [&](const std::vector<Complex>& samples) {
    Polynomial p(static_cast<std::size_t>(degree_ + 1));
    for (int m = 0; m <= degree_; ++m) {
      Complex sum = 0;
      for (int k = 0; k < kCircleSamples; ++k) {
        sum += samples[static_cast<std::size_t>(k)] *
               std::polar(1.0L, -kTwoPi * k * m / kCircleSamples);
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

Complex NodalModel::highFrequencyResponse(double nearHz) const {
  Polynomial den, num;
  samplePolynomials(nearHz, &den, &num);
  return Complex(num.back() / den.back());
}

PolePair polePairOf(const Polynomial& quadratic) {
  const long double a0 = quadratic.at(0), a1 = quadratic.at(1), a2 = quadratic.at(2);
  const long double w0 = std::sqrt(std::fabs(a0 / a2));
  // Real roots of opposite signs have no Q; they are unstable all the same.
  const long double q = a0 / a2 > 0 ? w0 * a2 / a1 : std::numeric_limits<long double>::quiet_NaN();
  return {static_cast<double>(w0 / kTwoPi), static_cast<double>(q)};
}

}  // namespace quorvel
