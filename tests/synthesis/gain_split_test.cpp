#include "designer/design_options.h"
#include "synthesis/gain_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Butterworth sections by rising Q, the first-order one last: order 4 has Q 0.5412 and
// 1.3066, whose equal-component stages give 3 - 1/Q = 1.1522 and 2.2346 (product 2.5748);
// order 3 has Q 1 (gain 2) and the first-order stage.
std::vector<PrototypeSection> butterworth(int order) { return prototypeSections({Response::Butterworth, order, 0, false}); }

TEST(GainSplit, PutsTheGainWhereTheTopologyWantsItAndSaysSo) {
  struct Case {
    Topology topology;
    int order;
    std::optional<double> gain;
    GainPlace place;
    std::vector<double> stageGains;
    double afterGain;
    const char* note;
    double inputLoss = 1;
  };
  const Case cases[] = {
      {Topology::UnityGain, 4, 2, GainPlace::Last, {1, 2}, 1, "The gain of 2 is in the last stage (stage 2); the others have a gain of 1."},
      {Topology::UnityGain, 1, 3, GainPlace::Last, {3}, 1, "The gain of 3 is in the one stage."},
      {Topology::UnityGain, 4, 9, GainPlace::Spread, {3, 3}, 1, "The gain of 9 is spread over the stages, 3 in each."},
      {Topology::UnityGain, 3, 8, GainPlace::FirstOrder, {1, 8}, 1,
       "The gain of 8 is in the first-order stage (stage 2); the others have a gain of 1."},
      {Topology::UnityGain, 4, 5, GainPlace::Amplifier, {1, 1}, 5,
       "The gain of 5 is in an amplifier after the last stage; the stages have a gain of 1."},
      {Topology::EqualComponent, 4, std::nullopt, GainPlace::Last, {1.1522409, 2.2346331}, 1,
       "The equal-component stages set their gains from their Q: 1.1522 x 2.2346 = 2.5748."},
      {Topology::EqualComponent, 4, 10, GainPlace::Last, {1.1522409, 2.2346331}, 3.8837428,
       "The equal-component stages set their gains from their Q: 1.1522 x 2.2346 = 2.5748; an amplifier after "
       "the last stage adds 3.8837."},
      {Topology::EqualComponent, 3, 4, GainPlace::Last, {2, 2}, 1,
       "The equal-component stages set their gains from their Q: 2 = 2; the first-order stage adds 2."},
      {Topology::EqualComponent, 3, 4, GainPlace::Amplifier, {2, 1}, 2,
       "The equal-component stages set their gains from their Q: 2 = 2; an amplifier after the last stage adds 2."},
      {Topology::EqualComponent, 1, std::nullopt, GainPlace::Last, {1}, 1, "The gain of 1 is in the one stage."},
      {Topology::MultipleFeedback, 4, 3, GainPlace::Last, {1, 3}, 1,
       "The gain of 3 is in the last stage (stage 2); the others have a gain of 1."},
      {Topology::MultipleFeedback, 3, 3, GainPlace::Last, {3, 1}, 1,
       "The gain of 3 is in the last stage of second order (stage 1); the others have a gain of 1."},
      // A loss goes first, wherever the gain was to go: in a low-pass of Sallen-Key stages to
      // an input divider.
      {Topology::UnityGain, 4, 0.25, GainPlace::Spread, {1, 1}, 1,
       "The loss of 0.25 is in a divider at stage 1, before any amplifier could carry a larger signal; the "
       "stages have a gain of 1.", 0.25},
      {Topology::EqualComponent, 4, 2, GainPlace::Last, {1.1522409, 2.2346331}, 1,
       "The equal-component stages set their gains from their Q: 1.1522 x 2.2346 = 2.5748; a divider at "
       "stage 1 takes it down by 0.77675.", 2 / (1.1522409 * 2.2346331)},
      {Topology::MultipleFeedback, 4, 0.1, GainPlace::Last, {0.1, 1}, 1,
       "The loss of 0.1 is in stage 1, before any amplifier could carry a larger signal; the others have a gain of 1."},
      {Topology::MultipleFeedback, 4, 0.1, GainPlace::Amplifier, {0.1, 1}, 1,
       "The loss of 0.1 is in stage 1, before any amplifier could carry a larger signal; the others have a gain of 1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const Result<GainSplit> split = splitGain(c.topology, butterworth(c.order), c.gain, c.place, true);
    ASSERT_TRUE(split.ok()) << split.refusal().reason;
    ASSERT_EQ(split.value().stageGains.size(), c.stageGains.size());
    for (std::size_t i = 0; i < c.stageGains.size(); ++i) EXPECT_NEAR(split.value().stageGains[i], c.stageGains[i], 1e-6);
    EXPECT_NEAR(split.value().afterGain, c.afterGain, 1e-6);
    EXPECT_NEAR(split.value().inputLoss, c.inputLoss, 1e-6);
    EXPECT_EQ(split.value().note, c.note);
  }
}

// Only a gain above 1 on a unity-gain or multiple-feedback cascade leaves a place to choose.
TEST(GainSplit, PlacesWorthTryingForEachRequest) {
  using P = std::vector<GainPlace>;
  EXPECT_EQ(gainPlacesFor(Topology::UnityGain, butterworth(4), 10),
            (P{GainPlace::Last, GainPlace::Spread, GainPlace::Amplifier}));
  EXPECT_EQ(gainPlacesFor(Topology::MultipleFeedback, butterworth(5), 10),
            (P{GainPlace::Last, GainPlace::FirstOrder, GainPlace::Spread, GainPlace::Amplifier}));
  EXPECT_EQ(gainPlacesFor(Topology::UnityGain, butterworth(1), 10), (P{GainPlace::Last, GainPlace::Amplifier}));
  // A unity-gain cascade's first-order stage takes the whole gain where it is in one stage.
  EXPECT_EQ(gainPlacesFor(Topology::UnityGain, butterworth(5), 10),
            (P{GainPlace::FirstOrder, GainPlace::Spread, GainPlace::Amplifier}));
  EXPECT_EQ(gainPlacesFor(Topology::UnityGain, butterworth(5), 1), P{GainPlace::FirstOrder});
  EXPECT_EQ(gainPlacesFor(Topology::UnityGain, butterworth(4), 1), P{GainPlace::Last});
  EXPECT_EQ(gainPlacesFor(Topology::UnityGain, butterworth(4), std::nullopt), P{GainPlace::Last});
  EXPECT_EQ(gainPlacesFor(Topology::MultipleFeedback, butterworth(4), 0.5), P{GainPlace::Last});
  EXPECT_EQ(gainPlacesFor(Topology::EqualComponent, butterworth(4), 10), P{GainPlace::Last});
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
    const Result<GainSplit> split = splitGain(c.topology, butterworth(c.order), c.gain, GainPlace::Last, false);
    ASSERT_FALSE(split.ok());
    EXPECT_EQ(split.refusal().field, Field::Gain);
    const std::string text = refusalText(split.refusal(), designFieldName);
    EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
  }
}

}  // namespace
}  // namespace quorvel
