#pragma once
// The design figures read from the circuit's transfer function: the nodal analysis is solved
// once on a circle of complex frequencies for the numerator and denominator polynomials, and
// the magnitude scan then reads |H| from them. The figures agree with analyseDesign to about
// 1E-9 for designs of moderate Q, at a small part of its cost; the value searches, tolerance
// runs and sensitivities, which need thousands of figures, use them.

#include "analysis/design_circuit.h"
#include "analysis/nodal_analysis.h"
#include "analysis/response_figures.h"
#include "design/design_entry.h"

namespace quorvel {

// A ratio of two polynomials in s.
struct TransferFunction {
  Polynomial numerator;
  Polynomial denominator;

  double magnitudeAt(double hz) const;
};

TransferFunction transferFunctionOf(const Circuit& circuit, double nearHz);

DesignFigures quickFigures(const DesignEntry& entry, const DesignCircuit& circuit,
                           double nominalHz);

}  // namespace quorvel
