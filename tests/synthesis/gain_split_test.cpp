#include "designer/design_options.h"
#include "synthesis/gain_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Butterworth sections by rising Q: order 4 has Q 0.5412 and 1.3066, whose equal-component
// stages give 3 - 1/Q = 1.1522 and 2.2346 (product 2.5748); order 3 has Q 1 (gain 2) and the
// first-order stage.
std::vector<PrototypeSection> butterworth(int order) { return prototypeSections({Response::Butterworth, order, 0, false}); }

TEST(GainSplit, PutsTheGainWhereTheTopologyWantsItAndSaysSo) {
  struct Case {
    Topology topology;
    int order;
    std::optional<double> gain;
    std::vector<double> stageGains;
    double afterGain;
    const char* note;
  };
  const Case cases[] = {
      {Topology::UnityGain, 4, 2, {1, 2}, 1, "The gain of 2 is in the last stage (stage 2); the others are unity-gain."},
      {Topology::UnityGain, 1, 3, {3}, 1, "The gain of 3 is in the one stage."},
      {Topology::EqualComponent, 4, std::nullopt, {1.1522409, 2.2346331}, 1,
       "The equal-component stages set their gains from their Q: 1.1522 x 2.2346 = 2.5748."},
      {Topology::EqualComponent, 4, 10, {1.1522409, 2.2346331}, 3.8837428,
       "The equal-component stages set their gains from their Q: 1.1522 x 2.2346 = 2.5748; an amplifier after "
       "the last stage adds 3.8837."},
      {Topology::EqualComponent, 3, 4, {2, 2}, 1,
       "The equal-component stages set their gains from their Q: 2 = 2; the first-order stage adds 2."},
      {Topology::EqualComponent, 1, std::nullopt, {1}, 1, "The gain of 1 is in the one stage."},
      {Topology::MultipleFeedback, 4, 3, {1, 3}, 1, "The gain of 3 is in stage 2; the others have a gain of 1."},
      {Topology::MultipleFeedback, 3, 0.5, {0.5, 1}, 1, "The gain of 0.5 is in stage 1; the others have a gain of 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const Result<GainSplit> split = splitGain(c.topology, butterworth(c.order), c.gain);
    ASSERT_TRUE(split.ok()) << split.refusal().reason;
    ASSERT_EQ(split.value().stageGains.size(), c.stageGains.size());
    for (std::size_t i = 0; i < c.stageGains.size(); ++i) EXPECT_NEAR(split.value().stageGains[i], c.stageGains[i], 1e-6);
    EXPECT_NEAR(split.value().afterGain, c.afterGain, 1e-6);
    EXPECT_EQ(split.value().note, c.note);
  }
}

TEST(GainSplit, RefusesAGainTheStagesCannotGive) {
  struct Case {
    Topology topology;
    int order;
    double gain;
    const char* says;
  };
  const Case cases[] = {
      {Topology::UnityGain, 4, 0.5, "--gain: a Sallen-Key stage does not attenuate"},
      {Topology::EqualComponent, 4, 2, "--gain: equal-component stages give a gain of 2.5748 from their Q alone"},
      {Topology::EqualComponent, 1, 0.5, "--gain: a Sallen-Key stage does not attenuate"},
      {Topology::MultipleFeedback, 1, 0.5, "--gain: a Sallen-Key stage does not attenuate"},
      {Topology::MultipleFeedback, 4, 0, "--gain: a gain must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Result<GainSplit> split = splitGain(c.topology, butterworth(c.order), c.gain);
    ASSERT_FALSE(split.ok());
    EXPECT_EQ(split.refusal().field, Field::Gain);
    const std::string text = refusalText(split.refusal(), designFieldName);
    EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
  }
}

}  // namespace
}  // namespace quorvel
