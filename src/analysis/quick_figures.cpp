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

Polynomial product(const Polynomial& a, const Polynomial& b) {
  Polynomial p(a.size() + b.size() - 1, 0.0L);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) p[i + j] += a[i] * b[j];
  }
  return p;
}

}  // namespace

double TransferFunction::magnitudeAt(double hz) const {
  const long double w = 2 * std::numbers::pi_v<long double> * hz;
  long double nr, ni, dr, di;
  evaluateOnAxis(numerator, w, &nr, &ni);
  evaluateOnAxis(denominator, w, &dr, &di);
  return static_cast<double>(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
}

TransferFunction transferFunctionOf(const Circuit& circuit, double nearHz, int samples) {
  TransferFunction h;
  if (samples == 0) {  // the least that reads polynomials of the circuit's degree exactly
    const int degree = circuit.capacitorCount() + circuit.amplifierPoleCount();
    samples = 4;
    while (samples <= degree && samples < 32) samples *= 2;
  }
  NodalModel(circuit).samplePolynomials(nearHz, &h.denominator, &h.numerator, samples);
  return h;
}

const TransferFunction& SectionCache::of(const Circuit& section, double nearHz) {
  std::vector<float> key;
  for (const CircuitPart& p : section.parts) key.push_back(p.value);
  for (const OpAmp& a : section.amplifiers) {  // single-pole models count too
    if (a.model) key.insert(key.end(), {static_cast<float>(a.model->gbwHz), static_cast<float>(a.model->openLoopGain)});
  }
  const auto found = known_.find(key);
  if (found != known_.end()) return found->second;
  return known_.emplace(std::move(key), transferFunctionOf(section, nearHz)).first->second;
}

DesignTransfer designTransfer(const DesignCircuit& circuit, double nominalHz, SectionCache* cache, int samples) {
  DesignTransfer t;
  auto transferOf = [&](const Circuit& c) {
    return cache ? cache->of(c, nominalHz) : transferFunctionOf(c, nominalHz, samples);
  };
  if (circuit.poleSections.size() == 1) {
    t.whole = transferOf(circuit.whole);
    t.poles.push_back(dominantPolePair(t.whole.denominator, nominalHz));
    t.rollsOff = circuit.whole.amplifierPoleCount() > 0;
    return t;
  }
  // Sallen-Key stages in cascade: each stage is driven by the output of the amplifier before
  // it, which no load changes, so the whole transfer function is the product of the stages'.
  t.whole = {{1.0L}, {1.0L}};
  for (const Circuit& section : circuit.poleSections) {
    const TransferFunction stage = transferOf(section);
    t.poles.push_back(dominantPolePair(stage.denominator, nominalHz));
    t.whole = {product(t.whole.numerator, stage.numerator), product(t.whole.denominator, stage.denominator)};
  }
  t.rollsOff = circuit.whole.amplifierPoleCount() > 0;
  return t;
}

DesignFigures figuresOfTransfer(const FilterClaim& claim, const DesignTransfer& transfer,
                                double nominalHz, const ScanGrid& grid) {
  const TransferFunction& whole = transfer.whole;
  const ResponseReader reader{
      [&whole](double hz) { return whole.magnitudeAt(hz); },
      [&whole] { return static_cast<double>(std::fabs(whole.numerator.front() / whole.denominator.front())); },
      // With finite-GBW op-amps a high-pass's gain is read where analyseDesign reads it.
      [&whole, &transfer, nominalHz] {
        return transfer.rollsOff ? whole.magnitudeAt(kFiniteHighPassGainAt * nominalHz)
                                 : static_cast<double>(std::fabs(whole.numerator.back() / whole.denominator.back()));
      }};
  return figuresOfResponse(claim, transfer.poles, reader, nominalHz, grid);
}

DesignFigures quickFigures(const FilterClaim& claim, const DesignCircuit& circuit,
                           double nominalHz) {
  return figuresOfTransfer(claim, designTransfer(circuit, nominalHz), nominalHz);
}

DesignFigures quickFigures(const DesignEntry& entry, const DesignCircuit& circuit,
                           double nominalHz) {
  return quickFigures(claimOf(entry), circuit, nominalHz);
}

}  // namespace quorvel
