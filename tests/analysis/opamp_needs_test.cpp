// The least-GBW search and the slew rate on cases whose answers are known in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/circuit.h"
#include "analysis/nodal_analysis.h"
#include "analysis/opamp_needs.h"
#include "analysis/transfer_function.h"
#include "analysis/response_figures.h"
#include "catalogue/design_catalogue.h"

namespace quorvel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LeastGbw, FindsWhereTheChangeReachesTheLimitFromAbove) {
  struct Case {
    const char* what;
    double floor, a, power;  // change = floor + a / GBW^power
    double startHz;
  };
  const Case cases[] = {
      {"first order", 0, 2e3, 1, 100},
      {"with an open-loop floor", 0.004, 2e3, 1, 100},
      {"second order", 0, 5e8, 2, 100},
      {"start below the answer", 0, 1e9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int calls = 0;
    const std::optional<double> g = leastGbw(
        [&](double gbw) {
          ++calls;
          return c.floor + (std::isinf(gbw) ? 0 : c.a / std::pow(gbw, c.power));
        },
        c.startHz);
    ASSERT_TRUE(g);
    const double exact = std::pow(c.a / (kFigureLimit - c.floor), 1 / c.power);
    EXPECT_GE(*g, exact * (1 - 1e-12));  // the answer passes
    EXPECT_LE(*g / exact, 1 + kSearchPrecision);
    EXPECT_LE(calls, 25);
  }
  // The open-loop gain alone moves the figure too far: no GBW will do.
  EXPECT_FALSE(leastGbw([](double gbw) { return 0.02 + 1 / gbw; }, 100));
}

// An RC low-pass (corner fc) buffered by a non-inverting amplifier of gain K. With A0
// infinite the amplifier is a pole at GBW / K, so the -3 dB point f3 solves
// (1 + (f3/fc)^2)(1 + (f3 K / GBW)^2) = 2; f3 = 0.99 fc at GBW = K 0.99 fc / sqrt(2 / (1 + 0.99^2) - 1).
TEST(LeastGbw, BufferedRcCornerMatchesItsClosedForm) {
  const float r = 10, c = 0.1f, rf = 9, rg = 1;  // K = 10
  const double fc = 1 / (2 * kPi * 10e3 * static_cast<double>(c) * 1e-6);
  const double k = 1 + static_cast<double>(rf) / static_cast<double>(rg);
  auto corner = [&](double gbw) {
    Circuit circuit;
    circuit.input = circuit.addNode("in");
    const int a = circuit.addNode("a"), m = circuit.addNode("m");
    circuit.output = circuit.addNode("out");
    circuit.addResistor("r", circuit.input, a, r);
    circuit.addCapacitor("c", a, Circuit::kGround, c);
    circuit.addResistor("rf", circuit.output, m, rf);
    circuit.addResistor("rg", m, Circuit::kGround, rg);
    circuit.addOpAmp(a, m, circuit.output);
    circuit.setOpAmpModel(SinglePoleOpAmp{gbw, kInf});
    const NodalModel model(circuit);
    const MagnitudeScan scan(model, fc, {});
    return scan.crossings(k / std::sqrt(2.0)).back();
  };
  const double ideal = corner(kInf);
  ASSERT_NEAR(ideal / fc, 1, 1e-9);
  const std::optional<double> g = leastGbw([&](double gbw) { return std::fabs(corner(gbw) / ideal - 1); }, fc);
  ASSERT_TRUE(g);
  const double exact = k * 0.99 * fc / std::sqrt(2 / (1 + 0.99 * 0.99) - 1);
  EXPECT_GE(*g / exact, 1 - 1e-9);
  EXPECT_LE(*g / exact, 1 + kSearchPrecision);
}

// A second-order low-pass with pole f0, Q: f |H| peaks at f0 with K Q f0, and |H| peaks at K
// (Q <= 1/sqrt 2, at DC) or K Q / sqrt(1 - 1 / (4 Q^2)); so SR = pi Vpp f0 min(Q, sqrt(1 -
// 1 / (4 Q^2))).
TEST(OpAmpNeeds, SlewRateOfASecondOrderLowPassFollowsItsPoles) {
  for (const char* label : {"lpf2bw2", "lpf2chb6", "lpf2chd2"}) {
    SCOPED_TRACE(label);
    const DesignEntry* entry = designWithLabel(label);
    ASSERT_NE(entry, nullptr);
    const Result<DesignValues> values = designValuesAt(*entry, .01f, 1000);
    ASSERT_TRUE(values);
    const DesignFigures fig = analyseDesign(*entry, buildDesignCircuit(*entry, *values), 1000);
    const PolePair p = fig.poles.at(0);
    const double swing = 4;
    const OpAmpNeeds needs = findOpAmpNeeds(*entry, *values, 1000, swing, 1e13, kInf);
    ASSERT_EQ(needs.amplifiers.size(), 1u);
    const double want = kPi * swing * p.f0Hz * std::min(p.q, std::sqrt(1 - 1 / (4 * p.q * p.q)));
    EXPECT_NEAR(needs.amplifiers[0].slewVoltsPerSecond / want, 1, 1e-6);
    EXPECT_NEAR(needs.amplifiers[0].fullScaleHz * kPi * swing, needs.amplifiers[0].slewVoltsPerSecond, 1e-9 * want);
    EXPECT_EQ(needs.slewAtGbwHz, 1e13);
  }
}

// A cascade's amplifiers, read stage by stage, against the whole circuit solved at each
// amplifier's output on a fine grid.
TEST(OpAmpNeeds, CascadeSlewRatesAreTheWholeCircuits) {
  for (const char* label : {"lpf4chb36", "hpf4bw4"}) {
    SCOPED_TRACE(label);
    const DesignEntry* entry = designWithLabel(label);
    const Result<DesignValues> values = designValuesAt(*entry, .01f, 1000);
    const double gbw = 1e6, swing = 10;
    const OpAmpNeeds needs = findOpAmpNeeds(*entry, *values, 1000, swing, gbw);
    const DesignCircuit finite = withOpAmpModels(buildDesignCircuit(*entry, *values),
                                                 {SinglePoleOpAmp{gbw}, SinglePoleOpAmp{gbw}});
    ASSERT_EQ(needs.amplifiers.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      Circuit c = finite.whole;
      c.output = c.amplifiers[k].output;
      const NodalModel model(c);
      double peak = std::abs(model.dcResponse()), slope = 0;
      // Up to the slew rates' f_max (F for a high-pass, 10 F for a low-pass), from F / 1000.
      for (int i = 0; i <= 40000; ++i) {
        const double f = 1 * std::pow(needs.slewBoundHz, i / 40000.0);
        const double m = static_cast<double>(std::abs(model.responseAt(f)));
        peak = std::max(peak, m);
        slope = std::max(slope, f * m);
      }
      EXPECT_NEAR(needs.amplifiers[k].slewVoltsPerSecond / (kPi * swing * slope / peak), 1, 1e-3) << k;
    }
  }
}

TEST(OpAmpNeeds, EachAmplifierAloneMeetsTheLimitAtItsOwnGbw) {
  for (const char* label : {"lpf4chb36", "hpf4bw4", "bpfpfb4q15", "bandreject6q5"}) {
    SCOPED_TRACE(label);
    const DesignEntry* entry = designWithLabel(label);
    ASSERT_NE(entry, nullptr);
    const Result<DesignValues> values = designValuesAt(*entry, 1, 100);
    ASSERT_TRUE(values);
    const OpAmpNeeds needs = findOpAmpNeeds(*entry, *values, 100, kDefaultSwingVpp, std::nullopt);
    EXPECT_EQ(commonLeastGbw(*entry, *values, 100), needs.commonGbwHz);
    const DesignCircuit ideal = buildDesignCircuit(*entry, *values);
    const DesignFigures idealFigures = analyseDesign(*entry, ideal, 100);
    ASSERT_EQ(needs.amplifiers.size(), 2u);
    for (std::size_t k = 0; k < needs.amplifiers.size(); ++k) {
      const AmplifierNeed& a = needs.amplifiers[k];
      SCOPED_TRACE(a.name);
      EXPECT_EQ(a.name, ideal.whole.amplifiers[k].name);
      ASSERT_TRUE(a.leastGbwHz);
      auto changeAt = [&](double gbw) {  // amplifier k finite, the other ideal
        std::vector<std::optional<SinglePoleOpAmp>> models(2);
        models[k] = SinglePoleOpAmp{gbw};
        return worstClaimedChange(*entry, idealFigures, analyseDesign(*entry, withOpAmpModels(ideal, models), 100));
      };
      EXPECT_LE(changeAt(*a.leastGbwHz), kFigureLimit);
      EXPECT_GT(changeAt(*a.leastGbwHz / 1.01), kFigureLimit);
      EXPECT_GT(a.slewVoltsPerSecond, 0);
    }
  }
  // Unstable with ideal op-amps: nothing to search.
  const DesignEntry* unstable = designWithLabel("hpf2chd6");
  const OpAmpNeeds none = findOpAmpNeeds(*unstable, *designValuesAt(*unstable, 1, 100), 100, 10, std::nullopt);
  EXPECT_FALSE(none.idealStable);
  EXPECT_FALSE(none.commonGbwHz);
}

// The summary's GBW is given at C = 1 uF, f = 100 Hz and said to scale with f alone.
TEST(OpAmpNeeds, LeastGbwScalesWithFWhateverC) {
  for (const char* label : {"lpf2bw10", "hpf4bw4", "bpfmfb10q10", "bandreject2q15"}) {
    SCOPED_TRACE(label);
    const DesignEntry* entry = designWithLabel(label);
    ASSERT_NE(entry, nullptr);
    const std::optional<double> base = commonLeastGbw(*entry, *designValuesAt(*entry, 1, 100), 100);
    ASSERT_TRUE(base);
    struct At {
      float c, f;
    };
    for (const At at : {At{.01f, 1000}, At{.0047f, 25000}, At{10, 3}}) {
      const std::optional<double> g = commonLeastGbw(*entry, *designValuesAt(*entry, at.c, at.f), at.f);
      ASSERT_TRUE(g);
      // Within the search's precision and the rounding of the values to binary32.
      EXPECT_NEAR(*g / (*base * at.f / 100), 1, 2 * kSearchPrecision) << at.c << " uF, " << at.f << " Hz";
    }
  }
}

// The closed-form transfer functions read finite op-amps as the nodal analysis does.
TEST(OpAmpNeeds, ClosedFormFiguresAgreeWithTheNodalAnalysisForFiniteOpAmps) {
  for (const char* label : {"lpf2chb6", "hpf4bw4", "bpfpfb4q15", "bandreject6q5"}) {
    SCOPED_TRACE(label);
    const DesignEntry* entry = designWithLabel(label);
    const DesignCircuit ideal = buildDesignCircuit(*entry, *designValuesAt(*entry, .01f, 1000));
    const DesignCircuit finite =
        withOpAmpModels(ideal, std::vector<std::optional<SinglePoleOpAmp>>(ideal.whole.amplifiers.size(), SinglePoleOpAmp{2e5}));
    const DesignFigures full = figuresOfTransfer(*entry, nodalTransferFunction(finite, 1000), 1000);
    const DesignFigures quick = analyseDesign(*entry, finite, 1000);
    EXPECT_NEAR(quick.gain / full.gain, 1, 1e-7);
    EXPECT_NEAR(quick.frequencyHz / full.frequencyHz, 1, 1e-7);
    ASSERT_EQ(quick.poles.size(), full.poles.size());
    for (std::size_t s = 0; s < full.poles.size(); ++s) EXPECT_NEAR(quick.poles[s].q / full.poles[s].q, 1, 1e-7);
    // The op-amps make a difference worth reading.
    EXPECT_GT(std::fabs(full.poles[0].q / analyseDesign(*entry, ideal, 1000).poles[0].q - 1), 1e-3);
  }
}

// "Least GBW at which every figure stays within 1 %": for every design that is stable with
// ideal op-amps, every figure is within 1 % at the GBW found and at any multiple of it, and
// some figure is not just below it.
TEST(OpAmpNeeds, EveryDesignStaysWithinTheLimitAboveItsLeastGbwAndNotBelow) {
  int designs = 0;
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      const DesignValues values = *designValuesAt(entry, 1, 100);
      const std::optional<double> least = commonLeastGbw(entry, values, 100);
      const DesignCircuit ideal = buildDesignCircuit(entry, values);
      const DesignFigures idealFigures = analyseDesign(entry, ideal, 100);
      if (!least) {
        EXPECT_FALSE(idealFigures.stable) << entry.label;
        continue;
      }
      ++designs;
      auto changeAt = [&](double gbw) {
        return worstClaimedChange(
            entry, idealFigures,
            analyseDesign(entry,
                          withOpAmpModels(ideal, std::vector<std::optional<SinglePoleOpAmp>>(
                                                     ideal.whole.amplifiers.size(), SinglePoleOpAmp{gbw})),
                          100));
      };
      for (double times : {1.0, 1.5, 4.0, 64.0}) EXPECT_LE(changeAt(*least * times), kFigureLimit) << entry.label << " x" << times;
      EXPECT_GT(changeAt(*least / 1.01), kFigureLimit) << entry.label;
    }
  }
  EXPECT_EQ(designs, 117 - 14);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(OpAmpNeeds, SlewRateIsBoundedBySignalsUpToFmax) {
  // A Butterworth high-pass rises all the way to f_max, so a full-scale sine there sets the
  // slew: SR = pi Vpp f_max, whatever the op-amps' bandwidth; by default f_max is the cutoff.
  // A low-pass peaks below F, so f_max = 10 F leaves it as its poles give it.
  struct Case {
    const char* label;
    std::optional<double> fmaxHz;
    double fullScaleHz;  // expected
  };
  const Case cases[] = {{"hpf2bw6", std::nullopt, 1000}, {"hpf4bw4", 2e4, 2e4}, {"hpf2bw2", 3e5, 3e5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignEntry& entry = *designWithLabel(c.label);
    const DesignValues values = *designValuesAt(entry, .01f, 1000);
    for (const double gbw : {1e7, 1e11}) {
      const OpAmpNeeds needs = findOpAmpNeeds(entry, values, 1000, 10, gbw, SinglePoleOpAmp::kDefaultOpenLoopGain, nullptr, c.fmaxHz);
      EXPECT_EQ(needs.slewBoundHz, c.fmaxHz.value_or(1000));
      const AmplifierNeed& last = needs.amplifiers.back();
      EXPECT_NEAR(last.fullScaleHz / c.fullScaleHz, 1, 2e-3) << gbw;
      EXPECT_NEAR(last.slewVoltsPerSecond / (kPi * 10 * c.fullScaleHz), 1, 2e-3) << gbw;
    }
  }
  const DesignEntry& notch = *designWithLabel("bandreject6q5");
  EXPECT_NEAR(defaultSlewBoundHz(notch, 1000), 1000 * (std::sqrt(1 + 1 / 100.0) + 0.1), 1e-9);
  EXPECT_EQ(defaultSlewBoundHz(*designWithLabel("lpf2bw2"), 1000), 1e4);
}

TEST(OpAmpNeeds, RippleChangeCountsInDecibels) {
  // 0.05 dB of ripple weighs as 1 % of another figure, whatever the ripple's size: 0.03 dB more
  // on 0.5 dB is a 0.6 % change (not 6 %), 0.06 dB on 3 dB 1.2 %.
  struct Case {
    const char* label;
    double idealDb, finiteDb, change;
  };
  for (const Case& c : {Case{"lpf2cha2", 0.5, 0.53, 0.006}, Case{"lpf2chd2", 3, 2.94, 0.012}}) {
    SCOPED_TRACE(c.label);
    DesignFigures ideal;
    ideal.gain = 2;
    ideal.frequencyHz = 1000;
    ideal.rippleDb = c.idealDb;
    DesignFigures finite = ideal;
    finite.rippleDb = c.finiteDb;
    EXPECT_NEAR(worstClaimedChange(*designWithLabel(c.label), ideal, finite), c.change, 1e-12);
  }
}

}  // namespace
}  // namespace quorvel
