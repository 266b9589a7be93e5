/*
 * Varies a nominal circuit's parts at random within their tolerances, one numbered trial at a
 * time. The constructors fix the circuit, one tolerance per part and the seed; factors() then
 * draws a multiplier per part from a stream made afresh from seed and trial number. No call
 * changes the object, so trials can be taken in any order, and build() and transfer() for one
 * number use the same factors.
 */
#include "analysis/trial_builds.h"

#include <stdexcept>
#include <utility>

#include "numeric/random_stream.h"

namespace quorvel {

namespace {

std::vector<double> tolerancesByKind(const std::vector<CircuitPart>& parts, const ToleranceRun& run) {
  std::vector<double> tolerances;
  for (const CircuitPart& p : parts) {
    tolerances.push_back(p.kind == CircuitPart::Kind::Resistor ? run.resistorTolerance : run.capacitorTolerance);
  }
  return tolerances;
}

}  // namespace

TrialBuilds::TrialBuilds(const DesignEntry& entry, const DesignValues& values, std::vector<double> partTolerances,
                         std::uint64_t seed)
    : TrialBuilds(buildDesignCircuit(entry, values), std::move(partTolerances), seed) {}

TrialBuilds::TrialBuilds(DesignCircuit nominal, std::vector<double> partTolerances, std::uint64_t seed)
    : variation_(std::move(nominal)), tolerances_(std::move(partTolerances)), seed_(seed) {
  // Factors are matched to parts by index, so the counts must agree.
  if (tolerances_.size() != variation_.parts().size()) {
    throw std::invalid_argument("one tolerance per part of the circuit is needed");
  }
}

TrialBuilds::TrialBuilds(const DesignEntry& entry, const DesignValues& values, const ToleranceRun& run)
    : TrialBuilds(buildDesignCircuit(entry, values), run) {}

// tolerancesByKind reads variation_ because nominal has been moved from; variation_ must therefore
// be declared before tolerances_.
TrialBuilds::TrialBuilds(DesignCircuit nominal, const ToleranceRun& run)
    : variation_(std::move(nominal)), tolerances_(tolerancesByKind(variation_.parts(), run)), seed_(run.seed) {}

std::vector<double> TrialBuilds::factors(std::uint64_t trial) const {
  RandomStream random(seed_, trial);
  std::vector<double> f(tolerances_.size());
  // A draw of 0.75 at tolerance 0.05 gives 1 + 0.05 * 0.5 = 1.025.
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = 1 + tolerances_[i] * (2 * random.uniform() - 1);
  return f;
}

DesignCircuit TrialBuilds::build(std::uint64_t trial) const { return variation_.varied(factors(trial)); }

TransferFunction TrialBuilds::transfer(std::uint64_t trial, double nominalHz) const {
  return variation_.variedTransfer(factors(trial), nominalHz);
}

}  // namespace quorvel
