#pragma once
// A design's circuit with each part's value changed by its own factor, for tolerance runs and
// sensitivities: the parts are those of the whole circuit, and the pole sections (each
// Sallen-Key stage on its own) take the same factors through the roles they share with it.

#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/transfer_function.h"
#include "catalogue/design_entry.h"

namespace quorvel {

class PartVariation {
 public:
  PartVariation(const DesignEntry& entry, const DesignValues& values);
  // Any circuit whose pole sections' parts are parts of the whole (by role).
  explicit PartVariation(DesignCircuit nominal);

  const DesignCircuit& nominal() const { return nominal_; }
  const std::vector<CircuitPart>& parts() const { return nominal_.whole.parts; }
  // For each part of pole section s, in its order: the index of the whole circuit's part.
  const std::vector<int>& sectionParts(std::size_t s) const { return sectionParts_[s]; }

  // `factors`: one per part of the whole circuit, in its order.
  DesignCircuit varied(const std::vector<double>& factors) const;
  // `values`: one per part of the whole circuit, in its order, as CircuitPart::value.
  DesignCircuit withValues(const std::vector<float>& values) const;
  // transferFunctionOf(varied(factors), nominalHz), without building the circuit where every
  // section has a closed form.
  TransferFunction variedTransfer(const std::vector<double>& factors, double nominalHz) const;
  // transferFunctionOf(withValues(values), nominalHz), the same way.
  TransferFunction transferWith(const std::vector<float>& values, double nominalHz) const;

 private:
  DesignCircuit nominal_;
  // For each pole section, for each of its parts: the index of the whole circuit's part.
  std::vector<std::vector<int>> sectionParts_;
  std::vector<int> sectionOrders_;  // each section's order (sectionOrders), found once
};

}  // namespace quorvel
