#pragma once
// Complex nodal analysis of a Circuit: the node equations with the source's and every
// amplifier's current as extra unknowns (each amplifier adds the equation V+ = V-), solved at a
// complex frequency s by elimination with partial pivoting, in extended precision.
//
// The equations are written with every impedance divided by one reference resistance, which
// leaves voltage ratios unchanged and keeps the numbers near 1 whatever C and f are.

#include <vector>

#include "analysis/circuit.h"
#include "numeric/polynomial.h"

namespace quorvel {

// Polynomials here are in s in radians per second.

class NodalModel {
 public:
  explicit NodalModel(const Circuit& circuit);

  struct Solution {
    Complex determinant;  // of the node equations (zero at a natural frequency)
    Complex response;     // V(output) / V(input); NaN when the equations are singular
  };
  Solution solve(Complex s) const;

  // The response at s = j 2 pi hz, and at s = 0 (capacitors open). For sweeps of many
  // frequencies, the transfer function's polynomials (analysis/transfer_function.h) give the
  // same at a small part of the cost.
  Complex responseAt(double hz) const;
  Complex dcResponse() const { return solve(Complex(0)).response; }

  // The determinant as a polynomial of degree = the number of capacitors and of finite-GBW
  // amplifiers (each adds one natural frequency), read off samples on a circle of radius
  // 2 pi nearHz, where nearHz should lie near the circuit's natural frequencies. Its roots are
  // the circuit's natural frequencies.
  Polynomial denominator(double nearHz) const;
  // Both from the same samples (either pointer may be null).
  void samplePolynomials(double nearHz, Polynomial* den, Polynomial* num) const;

 private:

  int size_ = 0;      // unknowns: node voltages, the source current, the amplifier currents
  int sourceRow_ = 0;
  int outputIndex_ = -1;  // -1: the output is ground
  int degree_ = 0;
  long double referenceOhms_ = 1;
  std::vector<long double> conductance_;  // size_ x size_, row-major, normalised
  std::vector<long double> capacitance_;  // size_ x size_, row-major, normalised
};

// The natural frequency f0 (hertz) and Q of a second-order denominator a2 s^2 + a1 s + a0,
// written as s^2 + (w0 / Q) s + w0^2. Q is negative when the pair lies in the right half-plane.
struct PolePair {
  double f0Hz;
  double q;
  bool real = false;  // a first-order section's one real pole (its q 1/2 by convention)
  bool stable() const { return q > 0; }
};
PolePair polePairOf(const Polynomial& quadratic);

// A section's pole pair whatever the degree of its denominator: a quadratic as polePairOf;
// with more roots (an amplifier's own pole), the complex pair of least modulus, or the two
// real roots of least modulus when none is complex; with one real root (a first-order
// section), its frequency and Q 1/2. Its Q is negative when any root lies in
// the right half-plane, so that stable() speaks for the whole section. `order` 1: the section
// is first-order (one capacitor), and with finite op-amps too its pole is the real root of
// least modulus, never paired with an amplifier's.
PolePair dominantPolePair(const Polynomial& denominator, double nearHz, int order = 2);

}  // namespace quorvel
