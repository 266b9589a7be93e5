#include "analysis/quick_figures.h"

#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

// p(j w) as its real and imaginary parts: the even powers give the real part, the odd the
// imaginary, with alternating signs.
void evaluateOnAxis(const Polynomial& p, long double w, long double* re, long double* im) {
  long double power = 1, r = 0, i = 0;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const long double term = p[k] * power;
    switch (k % 4) {
      case 0: r += term; break;
      case 1: i += term; break;
      case 2: r -= term; break;
      default: i -= term; break;
    }
    power *= w;
  }
  *re = r;
  *im = i;
}

}  // namespace

double TransferFunction::magnitudeAt(double hz) const {
  const long double w = 2 * std::numbers::pi_v<long double> * hz;
  long double nr, ni, dr, di;
  evaluateOnAxis(numerator, w, &nr, &ni);
  evaluateOnAxis(denominator, w, &dr, &di);
  return static_cast<double>(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
}

TransferFunction transferFunctionOf(const Circuit& circuit, double nearHz) {
  TransferFunction h;
  NodalModel(circuit).samplePolynomials(nearHz, &h.denominator, &h.numerator);
  return h;
}

DesignFigures quickFigures(const DesignEntry& entry, const DesignCircuit& circuit,
                           double nominalHz) {
  std::vector<PolePair> poles;
  const TransferFunction whole = transferFunctionOf(circuit.whole, nominalHz);
  if (circuit.poleSections.size() == 1) {
    poles.push_back(polePairOf(whole.denominator));
  } else {
    for (const Circuit& section : circuit.poleSections) {
      poles.push_back(polePairOf(NodalModel(section).denominator(nominalHz)));
    }
  }
  const ResponseReader reader{
      [&whole](double hz) { return whole.magnitudeAt(hz); },
      [&whole] { return static_cast<double>(std::fabs(whole.numerator.front() / whole.denominator.front())); },
      [&whole] { return static_cast<double>(std::fabs(whole.numerator.back() / whole.denominator.back())); }};
  return figuresOfResponse(entry, std::move(poles), reader, nominalHz);
}

}  // namespace quorvel
