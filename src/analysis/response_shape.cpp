#include "analysis/response_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/response_figures.h"
#include "analysis/transfer_function.h"

namespace quorvel {

ResponseShape responseShape(const DesignEntry& entry, const DesignValues& values, double nominalHz) {
  return responseShape(claimOf(entry), buildDesignCircuit(entry, values), nominalHz);
}

ResponseShape responseShape(const FilterClaim& claim, const DesignCircuit& circuit, double nominalHz) {
  const TransferFunction t = transferFunctionOf(circuit, nominalHz);
  const DesignFigures figures = figuresOfTransfer(claim, t, nominalHz);
  ResponseShape shape;
  shape.step = stepResponse(t.cascade.numerator, t.cascade.denominator, nominalHz, t.poles, figures.gain);
  shape.delay = groupDelayFigures(claim.family, t.cascade.numerator, t.cascade.denominator, nominalHz, t.poles);
  return shape;
}

std::vector<double> groupDelayCurve(const Circuit& circuit, double nominalHz, const std::vector<double>& hz) {
  const RationalFunction h = nodalRationalFunction(circuit, nominalHz);
  std::vector<double> delay;
  for (double f : hz) delay.push_back(groupDelayAt(h.numerator, h.denominator, f));
  return delay;
}

std::optional<StepFigures> circuitStepResponse(const Circuit& circuit, double nominalHz, double passBandGain) {
  const RationalFunction h = nodalRationalFunction(circuit, nominalHz);
  std::vector<PolePair> poles;
  for (const Complex& p : h.poles(nominalHz)) {
    const double w = static_cast<double>(std::abs(p));
    if (!(w > 0)) continue;
    // A root at -a (1 +- j b) as a pair of natural frequency |p| and Q = |p| / (2 a); a real
    // root as Q 1/2, which decays at |p| as it does.
    poles.push_back({w / (2 * std::numbers::pi), p.real() < 0 ? std::max(0.5, w / (-2 * static_cast<double>(p.real()))) : -1.0});
  }
  return stepResponse(h.numerator, h.denominator, nominalHz, poles, passBandGain);
}

}  // namespace quorvel
