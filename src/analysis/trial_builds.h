#pragma once
// The builds of a tolerance run: build t of a seed has every part of the design drawn
// uniformly within its tolerance from random stream t of that seed. Whoever asks for build t
// of the same values, tolerances and seed gets the same circuit, whichever thread asks and in
// whatever order: the tolerance run's figures and the plot's envelope are of the same builds.

#include <cstdint>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/monte_carlo.h"
#include "analysis/part_variation.h"
#include "analysis/transfer_function.h"
#include "catalogue/design_entry.h"

namespace quorvel {

class TrialBuilds {
 public:
  // `partTolerances`: a fraction per part of the whole circuit, in its order (0 holds a part at
  // its value).
  TrialBuilds(const DesignEntry& entry, const DesignValues& values, std::vector<double> partTolerances,
              std::uint64_t seed);
  // Resistors at the run's resistor tolerance, capacitors at its capacitor tolerance.
  TrialBuilds(const DesignEntry& entry, const DesignValues& values, const ToleranceRun& run);
  // The same for any circuit (a designed cascade, say).
  TrialBuilds(DesignCircuit nominal, std::vector<double> partTolerances, std::uint64_t seed);
  TrialBuilds(DesignCircuit nominal, const ToleranceRun& run);

  const std::vector<CircuitPart>& parts() const { return variation_.parts(); }
  const DesignCircuit& nominal() const { return variation_.nominal(); }
  // Each part's factor in build `trial`, in the parts' order.
  std::vector<double> factors(std::uint64_t trial) const;
  DesignCircuit build(std::uint64_t trial) const;
  // The transfer function of build `trial`, from its stages' closed forms where they have one.
  TransferFunction transfer(std::uint64_t trial, double nominalHz) const;

 private:
  PartVariation variation_;
  std::vector<double> tolerances_;
  std::uint64_t seed_;
};

}  // namespace quorvel
