// A designed cascade's finite op-amps, one at a time: the figures read from its pole sections
// must be those of the whole circuit, whatever stage (or gain amplifier after a stage) holds
// the op-amp.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/nodal_analysis.h"
#include "analysis/opamp_needs.h"
#include "analysis/transfer_function.h"
#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

FilterDesign designed(int order, Topology topology, double gain) {
  FilterRequest asked;
  asked.family = Family::LowPass;
  asked.prototype = {Response::Butterworth, order, 0, false};
  asked.frequencyHz = 1000;
  asked.topology = topology;
  asked.capacitorFarads = 10e-9;
  asked.gain = gain;
  return designFilter(asked).value();
}

TEST(CascadeOpAmps, EachAmplifierAloneActsWhereTheWholeCircuitHasIt) {
  struct Case {
    int order;
    Topology topology;
    double gain;
  };
  // Equal-component stages at a gain of 10 end with gain amplifiers, so that stages hold one or
  // two amplifiers; the unity-gain and inverting cascades one each.
  const Case cases[] = {{4, Topology::EqualComponent, 10},
                        {6, Topology::EqualComponent, 10},
                        {5, Topology::UnityGain, 4},
                        {4, Topology::MultipleFeedback, 10}};
  for (const Case& c : cases) {
    const FilterDesign d = designed(c.order, c.topology, c.gain);
    const DesignCircuit& ideal = d.circuit;
    const std::size_t count = ideal.whole.amplifiers.size();
    SCOPED_TRACE(describeFilter(d));
    for (std::size_t k = 0; k < count; ++k) {
      SCOPED_TRACE(ideal.whole.amplifiers[k].name);
      std::vector<std::optional<SinglePoleOpAmp>> models(count);
      models[k] = SinglePoleOpAmp{20e3};
      const DesignCircuit finite = withOpAmpModels(ideal, models);
      const TransferFunction sections = transferFunctionOf(finite, 1000);
      const NodalModel whole(finite.whole);
      for (const double hz : {10.0, 300.0, 1000.0, 3000.0}) {
        const double want = std::abs(whole.responseAt(hz));
        EXPECT_NEAR(sections.magnitudeAt(hz) / want, 1, 1e-6) << hz << " Hz";
      }
      // The op-amp makes a difference at all: 20 kHz of GBW moves the response at F.
      EXPECT_GT(std::fabs(sections.magnitudeAt(1000) / transferFunctionOf(ideal, 1000).magnitudeAt(1000) - 1), 1e-4);
    }
  }
}

}  // namespace
}  // namespace quorvel
