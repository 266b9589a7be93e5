#include "synthesis/stage_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/headroom.h"
#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

// The amplifiers of the exact circuit, by nodal analysis from the input to each output: none
// peaks above the filter's output (0.02 dB for the analysis' grid), for every response and
// order, low-pass and high-pass, each topology, with and without gain. Before, an odd order
// ended with its first-order stage and its highest-Q amplifier peaked up to 20 dB above the
// output (Chebyshev 3 dB, order 9: E4 +19.9 dB).
TEST(StageOrder, NoInnerAmplifierPeaksAboveTheOutput) {
  std::vector<PrototypeChoice> responses = {{Response::Butterworth, 0, 0, false},
                                            {Response::Bessel, 0, 0, true},
                                            {Response::LinkwitzRiley, 0, 0, false}};
  for (const double ripple : {0.01, 0.5, 3.0}) responses.push_back({Response::Chebyshev, 0, ripple, false});
  for (const Family f : {Family::LowPass, Family::HighPass}) {
    const std::vector<Topology> topologies =
        f == Family::LowPass ? std::vector<Topology>{Topology::UnityGain, Topology::EqualComponent, Topology::MultipleFeedback}
                             : std::vector<Topology>{Topology::UnityGain, Topology::EqualComponent};
    for (PrototypeChoice p : responses) {
      for (p.order = 2; p.order <= 10; ++p.order) {
        if (p.response == Response::LinkwitzRiley && p.order % 2) continue;
        for (const Topology t : topologies) {
          for (const double gain : {1.0, 10.0}) {
            FilterRequest asked;
            asked.family = f;
            asked.prototype = p;
            asked.frequencyHz = 1000;
            asked.topology = t;
            if (t != Topology::EqualComponent || gain > 1) asked.gain = gain * (t == Topology::EqualComponent ? 100 : 1);
            SCOPED_TRACE(std::string(f == Family::LowPass ? "low-pass " : "high-pass ") + responseName(p.response) +
                         " " + std::to_string(p.rippleDb) + " order " + std::to_string(p.order) + " " +
                         topologyName(t) + " gain " + std::to_string(gain));
            const Result<FilterDesign> d = designFilter(asked);
            ASSERT_TRUE(d.ok()) << d.refusal().reason;
            const Headroom h = headroomOf(d.value().circuit, d.value().figureHz, 10);
            if (p.order % 2) {
              EXPECT_EQ(d.value().stages.front().target.q, 0);
            }
            for (const AmplifierHeadroom& a : h.amplifiers) {
              EXPECT_LE(a.peak.value, h.filterPeak.value * 1.0023) << a.name << " at " << a.peak.hz << " Hz";
            }
          }
        }
      }
    }
  }
}

// Where the first-order-then-rising-Q order would let an inner node peak above the output,
// another order is found: two low-Q pairs high up peak together at 10 F (+19 dB at node 2)
// while the highest-Q pair low down sets the output's peak (+10 dB at F / 10).
TEST(StageOrder, FindsAnOrderOfNoInnerExcessWhereRisingQHasOne) {
  const std::vector<PrototypeSection> sections = {{10, 3}, {10, 3.05}, {0.1, 3.1}};
  ASSERT_GT(innerPeakExcessDb(sections, false), 5);
  for (const bool highPass : {false, true}) {
    std::vector<PrototypeSection> ordered = orderForHeadroom(sections, highPass);
    EXPECT_LE(innerPeakExcessDb(ordered, highPass), kHeadroomSlackDb);
    ASSERT_EQ(ordered.size(), sections.size());
    EXPECT_TRUE(std::is_permutation(ordered.begin(), ordered.end(), sections.begin(), [](const auto& a, const auto& b) {
      return a.f0 == b.f0 && a.q == b.q;
    }));
  }
  // A first-order section goes first, and pole pairs by rising Q, where that already holds.
  const std::vector<PrototypeSection> ordered = orderForHeadroom({{1.2, 2}, {0.5, 0}, {0.9, 0.7}}, false);
  EXPECT_EQ(ordered[0].q, 0);
  EXPECT_EQ(ordered[1].q, 0.7);
  EXPECT_EQ(ordered[2].q, 2);
}

}  // namespace
}  // namespace quorvel
