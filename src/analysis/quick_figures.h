#pragma once
// The design figures read from the circuit's transfer function: the nodal analysis is solved
// on a circle of complex frequencies for the numerator and denominator polynomials, and the
// magnitude scan then reads |H| from them. The figures agree with analyseDesign to about 1E-9
// for designs of moderate Q, at a small part of its cost; the value searches, tolerance runs
// and sensitivities, which need thousands of figures, use them.

#include <map>
#include <vector>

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

// `samples`: of the nodal solution on the circle (see NodalModel::samplePolynomials); 0 for the
// fewest that read the circuit's degree exactly (4 for a second-order stage).
TransferFunction transferFunctionOf(const Circuit& circuit, double nearHz, int samples = 32);

// Remembers the transfer function of each pole section by its part values, for searches that
// analyse many sets sharing stages.
class SectionCache {
 public:
  const TransferFunction& of(const Circuit& section, double nearHz);

 private:
  std::map<std::vector<float>, TransferFunction> known_;
};

struct DesignTransfer {
  TransferFunction whole;
  std::vector<PolePair> poles;  // each Sallen-Key stage's, or the circuit's one pair
  bool rollsOff = false;        // finite-GBW op-amps end a high-pass's pass band
};

DesignTransfer designTransfer(const DesignCircuit& circuit, double nominalHz,
                              SectionCache* cache = nullptr, int samples = 32);

DesignFigures figuresOfTransfer(const FilterClaim& claim, const DesignTransfer& transfer,
                                double nominalHz, const ScanGrid& grid = {});

DesignFigures quickFigures(const FilterClaim& claim, const DesignCircuit& circuit,
                           double nominalHz);
DesignFigures quickFigures(const DesignEntry& entry, const DesignCircuit& circuit,
                           double nominalHz);

}  // namespace quorvel
