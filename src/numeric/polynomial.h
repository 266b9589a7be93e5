#pragma once
// Polynomials with real coefficients in extended precision, lowest power first, and their
// complex roots.

#include <complex>
#include <vector>

namespace quorvel {

using Complex = std::complex<long double>;

// A polynomial in s, lowest power first.
using Polynomial = std::vector<long double>;

// a(s) b(s).
Polynomial product(const Polynomial& a, const Polynomial& b);
// p'(s).
Polynomial derivative(const Polynomial& p);
// p(x) for a real x.
long double valueAt(const Polynomial& p, long double x);

// The points of (lo, hi) where p changes sign, ascending: its real roots of odd multiplicity,
// each to within rounding. A root of even multiplicity, where p touches zero and turns back,
// is no change of sign and is not among them (nor a turning point within rounding of zero). Found between the sign changes of p' (found the
// same way), where p is monotonic, by Newton's method kept inside the bracket.
std::vector<long double> signChanges(const Polynomial& p, long double lo, long double hi);
// The same, given where p' changes sign in (lo, hi), ascending: for polynomials that share
// their turning points, as every a + b q does for constants a and b.
std::vector<long double> signChanges(const Polynomial& p, long double lo, long double hi,
                                     const std::vector<long double>& turns);

// The roots of p, whose roots that matter lie near |s| = scale: leading coefficients too small
// to tell from rounding there (below 1E-13 of the largest term at |s| = scale) are dropped
// first. Found one by one by Laguerre's method in s / scale, each polished on the whole
// polynomial; a root whose imaginary part is below 1E-15 of its modulus is made real.
std::vector<Complex> polynomialRoots(const Polynomial& p, long double scale);

}  // namespace quorvel
