// Tolerance runs and sensitivities: repeatable from the seed, no spread without tolerances, the
// spread of f0 the closed form predicts, and sensitivities that obey the scaling laws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "catalogue/design_catalogue.h"
#include "analysis/build_sample.h"
#include "analysis/design_check.h"
#include "analysis/exact_values.h"
#include "analysis/monte_carlo.h"
#include "analysis/response_figures.h"
#include "analysis/trial_builds.h"
#include "numeric/random_stream.h"
#include "analysis/sensitivity.h"
#include "analysis/standard_values.h"
#include "analysis/yield_search.h"

namespace quorvel {
namespace {

DesignValues exactAt(const char* label, float c, float f) {
  const DesignEntry* entry = designWithLabel(label);
  return exactValues(*entry, *designValuesAt(*entry, c, f), f).values;
}

TEST(RandomStream, KnownOutputsAndIndependentStreams) {
  // splitmix64 from state 0: the generator's published first outputs.
  std::uint64_t state = 0;
  EXPECT_EQ(splitMix64(&state), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(splitMix64(&state), 0x6E789E6AA1B965F4ull);
  RandomStream a(1, 0), b(1, 0), c(1, 1), d(2, 0);
  const std::uint64_t first = a.next();
  EXPECT_EQ(first, b.next());
  EXPECT_NE(first, c.next());
  EXPECT_NE(first, d.next());
  for (int i = 0; i < 1000; ++i) {
    const double u = a.uniform();
    ASSERT_TRUE(u >= 0 && u < 1);
  }
}

TEST(Tolerances, SameSeedSameResultAndNoSpreadWithoutTolerance) {
  const DesignEntry& entry = *designWithLabel("lpf4chb36");
  const DesignValues values = exactAt("lpf4chb36", .01f, 1000);
  const ToleranceRun run{0.01, 0.05, 300, 42};
  const ToleranceResult a = runTolerances(entry, values, 1000, run);
  const ToleranceResult b = runTolerances(entry, values, 1000, run);
  ASSERT_EQ(a.spreads.size(), 4u);  // gain, frequency, ripple (dB), the -3 dB point
  for (std::size_t i = 0; i < a.spreads.size(); ++i) {
    EXPECT_EQ(a.spreads[i].p5, b.spreads[i].p5);
    EXPECT_EQ(a.spreads[i].p50, b.spreads[i].p50);
    EXPECT_EQ(a.spreads[i].p95, b.spreads[i].p95);
    EXPECT_LT(a.spreads[i].p5, a.spreads[i].p95) << a.spreads[i].figure;
  }
  EXPECT_EQ(a.withinWindow, b.withinWindow);
  const ToleranceResult other = runTolerances(entry, values, 1000, ToleranceRun{0.01, 0.05, 300, 43});
  EXPECT_NE(other.spreads[1].p50, a.spreads[1].p50);

  const ToleranceResult none = runTolerances(entry, values, 1000, ToleranceRun{0, 0, 50, 42});
  EXPECT_EQ(none.unstable, 0);
  EXPECT_EQ(none.withinWindow, 50);
  for (const ErrorSpread& s : none.spreads) {
    EXPECT_EQ(s.p5, s.p95) << s.figure;
    EXPECT_LT(std::fabs(s.p50), 1e-3) << s.figure;  // the exact set's own error
  }
}

TEST(Tolerances, SpreadOfF0MatchesTheClosedForm) {
  // lpf2bw2: f0 = 1 / (2 pi sqrt(R1 R2 C1 C2)). With only R1 and R2 uniform within 1 %,
  // ln f0 = -(ln R1 + ln R2) / 2 has a standard deviation of 0.01 / sqrt 6.
  const DesignEntry& entry = *designWithLabel("lpf2bw2");
  const DesignValues values = exactAt("lpf2bw2", .01f, 1000);
  const DesignCircuit circuit = buildDesignCircuit(entry, values);
  std::vector<double> tolerances;
  for (const CircuitPart& p : circuit.whole.parts) {
    const bool frequencyResistor = p.kind == CircuitPart::Kind::Resistor &&
                                   (p.value == values.resistors[2] || p.value == values.resistors[3]);
    tolerances.push_back(frequencyResistor ? 0.01 : 0);
  }
  ASSERT_NE(values.resistors[2], values.resistors[0]);
  ASSERT_NE(values.resistors[3], values.resistors[0]);
  constexpr int kTrials = 4000;
  const std::vector<DesignFigures> trials = toleranceTrials(entry, values, 1000, tolerances, kTrials, 7);
  double sum = 0, sumSquares = 0;
  for (const DesignFigures& f : trials) {
    const double l = std::log(f.poles.at(0).f0Hz);
    sum += l;
    sumSquares += l * l;
  }
  const double mean = sum / kTrials;
  const double sd = std::sqrt((sumSquares / kTrials - mean * mean) * kTrials / (kTrials - 1));
  const double expected = 0.01 / std::sqrt(6.0);
  // The sample deviation's own relative error is about 1 / sqrt(2 n) = 1.1 %; allow 4 of those.
  EXPECT_NEAR(sd / expected, 1, 0.045);
}

TEST(Sensitivities, FollowTheScalingLaws) {
  // Every resistor scaled together scales every frequency by the inverse, and so does every
  // capacitor: the frequency sensitivities add up to -1 over each; gain, ripple and Q depend on
  // ratios only, so theirs add up to 0.
  for (const char* label : {"lpf4bw36", "lpf2chc6", "hpf2chb6", "bpfmfb6q8", "bpfpfb10q30", "bandreject6q5"}) {
    SCOPED_TRACE(label);
    const DesignEntry& entry = *designWithLabel(label);
    const std::vector<PartSensitivity> s = partSensitivities(entry, exactAt(label, .01f, 1000), 1000);
    double fR = 0, fC = 0, gR = 0, mR = 0, mC = 0;
    int most = 0;
    bool frequencySecant = false;
    for (const PartSensitivity& p : s) {
      const bool resistor = p.name[0] == 'R';
      (resistor ? fR : fC) += p.frequency;
      if (resistor) gR += p.gain;
      (resistor ? mR : mC) += p.middle.value_or(0);
      most += p.most;
      frequencySecant = frequencySecant || p.frequencySecant;
    }
    // An exact Chebyshev set realises its claimed ripple, where its ripple edge turns from the
    // claimed ripple's level to the realised one's: not smooth there, so each part's figure is
    // a +-1 % secant, and secants need not add up.
    const bool chebyshev = designWithLabel(label)->rippleDb.has_value();
    EXPECT_EQ(frequencySecant, chebyshev);
    if (!frequencySecant) {
      EXPECT_NEAR(fR, -1, 2e-3);
      EXPECT_NEAR(fC, -1, 2e-3);
    }
    EXPECT_NEAR(gR, 0, 2e-3);
    EXPECT_NEAR(mR, 0, 5e-3);
    EXPECT_NEAR(mC, 0, 5e-3);
    EXPECT_EQ(most, 1);
  }
  // The multiple-feedback band-pass: f0 = sqrt((1/R1 + 1/R2) / (R3 C1 C2)) / 2 pi and
  // Q = sqrt(R3 (1/R1 + 1/R2)) / 2, so R3 moves f0 by -0.5 % and Q by +0.5 % per 1 %.
  const DesignEntry& mfb = *designWithLabel("bpfmfb2q5");
  for (const PartSensitivity& p : partSensitivities(mfb, exactAt("bpfmfb2q5", .01f, 1000), 1000)) {
    if (p.name == "R3") {
      EXPECT_NEAR(p.frequency, -0.5, 1e-3);
      EXPECT_NEAR(*p.middle, 0.5, 1e-3);
      EXPECT_NEAR(p.gain, 1, 1e-3);  // the centre gain R3 / (2 R1)
    }
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(YieldSearch, TheChosenPairMeetsTheYieldAndTheOnesBeforeItDoNot) {
  // lpf2bw6's E96 set: its frequency moves 2.4 % for 1 % of its shunt capacitor, so only tight
  // capacitors keep builds within 2 %. Each pair's share is checked here by a run of its own,
  // of as many builds as the search took for it.
  const DesignEntry& entry = *designWithLabel("lpf2bw6");
  const DesignValues exact = exactAt("lpf2bw6", .01f, 1000);
  const DesignValues e96 = snapToSeries(entry, exact, 1000, ESeries::E96).values;
  const ToleranceRun run{0.01, 0.05, 400, 60063};
  const std::vector<TolerancePair> order = pairsByPrice();
  ASSERT_EQ(order.size(), 25u);
  EXPECT_EQ(order.front().resistor, 0.05);
  EXPECT_EQ(order.front().capacitor, 0.20);
  EXPECT_EQ(order.back().resistor, 0.001);
  EXPECT_EQ(order.back().capacitor, 0.01);
  for (const double target : {0.3, 0.5}) {
    SCOPED_TRACE(target);
    const YieldChoice y = chooseTolerances(entry, e96, 1000, target, run);
    ASSERT_TRUE(y.chosen);
    ASSERT_GE(y.tried.size(), 2u);
    EXPECT_FALSE(y.ofMask);
    for (std::size_t k = 0; k < y.tried.size(); ++k) {
      const YieldTrial& t = y.tried[k];
      EXPECT_EQ(t.pair.resistor, order[k].resistor);
      EXPECT_EQ(t.pair.capacitor, order[k].capacitor);
      const ToleranceResult r = runTolerances(entry, e96, 1000, ToleranceRun{t.pair.resistor, t.pair.capacitor, t.builds, run.seed});
      EXPECT_DOUBLE_EQ(t.yield, static_cast<double>(r.withinAll) / t.builds);
      // Each verdict stands on its interval; only the last pair tried is bought.
      const bool last = k + 1 == y.tried.size();
      EXPECT_EQ(t.verdict == YieldVerdict::Meets, last);
      if (t.verdict == YieldVerdict::Meets) {
        EXPECT_GE(t.interval.low, target);
      } else if (t.verdict == YieldVerdict::Misses) {
        EXPECT_LT(t.interval.high, target);
      }
      EXPECT_GE(t.builds, run.trials);
    }
  }
  // 5 % resistors and 20 % capacitors never do; no pair reaches every build.
  EXPECT_FALSE(chooseTolerances(entry, e96, 1000, 1.0, ToleranceRun{0.01, 0.05, 100, 1}).chosen);
}

TEST(YieldSearch, APairAtTheYieldRunsToTheCapAndIsTooCloseToCall) {
  // lpf2bw2's table set with R 1 %, C 1 %: the yield asked is that pair's own share over the
  // cap's builds, so no run short of it can put the interval on one side; a yield a few
  // standard errors above it is decided on fewer builds than the cap, yet more than the first.
  const DesignEntry& entry = *designWithLabel("lpf2bw2");
  const DesignValues table = *designValuesAt(entry, .01f, 1000);
  const ToleranceRun run{0.01, 0.05, 2000, 60063};
  const ToleranceResult atCap = runTolerances(entry, table, 1000, ToleranceRun{0.01, 0.01, kMostYieldBuilds, run.seed});
  const double share = static_cast<double>(atCap.withinAll) / kMostYieldBuilds;
  ASSERT_GT(share, 0.5);
  ASSERT_LT(share, 0.99);
  auto trialOf = [](const YieldChoice& y) {
    for (const YieldTrial& t : y.tried) {
      if (t.pair.resistor == 0.01 && t.pair.capacitor == 0.01) return t;
    }
    ADD_FAILURE() << "R 1 %, C 1 % not tried";
    return YieldTrial{};
  };
  const YieldChoice close = chooseTolerances(entry, table, 1000, share, run);
  const YieldTrial t = trialOf(close);
  EXPECT_EQ(t.verdict, YieldVerdict::TooClose);
  EXPECT_EQ(t.builds, kMostYieldBuilds);
  EXPECT_LE(t.interval.low, share);
  EXPECT_GE(t.interval.high, share);
  EXPECT_FALSE(close.chosen && close.chosen->resistor == 0.01 && close.chosen->capacitor == 0.01);

  const double sigma = std::sqrt(share * (1 - share) / kMostYieldBuilds);
  const YieldTrial above = trialOf(chooseTolerances(entry, table, 1000, share + 12 * sigma, run));
  EXPECT_EQ(above.verdict, YieldVerdict::Misses);
  EXPECT_GT(above.builds, run.trials);
  EXPECT_LT(above.builds, kMostYieldBuilds);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(Tolerances, BuildsFoundFromTheNominalRootsHaveTheSameFigures) {
  // A tolerance run starts each build's root finding from where its nominal set's lay; every
  // figure is the one found from scratch, for responses of every kind (all-pole, with zeros,
  // inverted high-pass, band-pass, notch) and builds far enough off to move every root.
  const ScanGrid grid{50, 2, 12, 0.1, 1e-12};
  for (const char* label : {"lpf4chb36", "lpf2bw6", "hpf4chc36", "hpf2bw4", "bpfpfb10q40", "bpfmfb6q8", "bandreject10q15"}) {
    SCOPED_TRACE(label);
    const DesignEntry& entry = *designWithLabel(label);
    const FilterClaim claim = claimOf(entry);
    ToleranceRun run;
    run.resistorTolerance = run.capacitorTolerance = 0.05;
    const TrialBuilds builds(entry, *designValuesAt(entry, .01f, 1000), run);
    RootStarts nominal;
    figuresOfTransfer(claim, transferFunctionOf(builds.nominal(), 1000), 1000, grid, nullptr, &nominal);
    EXPECT_FALSE(nominal.turns.byDerivative.empty() && nominal.crossings.byDerivative.empty());
    for (std::uint64_t t = 0; t < 40; ++t) {
      const TransferFunction h = builds.transfer(t, 1000);
      const DesignFigures own = figuresOfTransfer(claim, h, 1000, grid);
      const DesignFigures started = figuresOfTransfer(claim, h, 1000, grid, &nominal);
      EXPECT_NEAR(started.gain / own.gain, 1, 1e-13) << t;
      EXPECT_NEAR(started.frequencyHz / own.frequencyHz, 1, 1e-13) << t;
      ASSERT_EQ(started.bandQ.has_value(), own.bandQ.has_value());
      if (own.bandQ) {
        EXPECT_NEAR(*started.bandQ / *own.bandQ, 1, 1e-12) << t;
      }
      ASSERT_EQ(started.rippleDb.has_value(), own.rippleDb.has_value());
      if (own.rippleDb) {
        EXPECT_NEAR(*started.rippleDb, *own.rippleDb, 1e-12) << t;
      }
      ASSERT_EQ(started.halfPowerHz.has_value(), own.halfPowerHz.has_value());
      if (own.halfPowerHz) {
        EXPECT_NEAR(*started.halfPowerHz / *own.halfPowerHz, 1, 1e-13) << t;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The errors of every build, one figure, from the builds' own figures.
struct EveryBuild {
  std::vector<double> gain, frequency;  // sorted, stable builds
  int unstable = 0, withinWindow = 0;
};

EveryBuild everyBuild(const DesignEntry& entry, const DesignValues& values, const ToleranceRun& run) {
  EveryBuild all;
  std::vector<double> tolerances;
  for (const CircuitPart& p : buildDesignCircuit(entry, values).whole.parts) {
    tolerances.push_back(p.kind == CircuitPart::Kind::Resistor ? run.resistorTolerance : run.capacitorTolerance);
  }
  for (const DesignFigures& f : toleranceTrials(entry, values, 1000, tolerances, run.trials, run.seed)) {
    if (!f.stable) {
      ++all.unstable;
      continue;
    }
    const DesignCheck c = checkFigures(entry, f, 1000);
    all.gain.push_back(c.gainError);
    all.frequency.push_back(c.frequencyError);
    all.withinWindow += std::fabs(c.frequencyError) <= kFrequencyWindow;
  }
  std::sort(all.gain.begin(), all.gain.end());
  std::sort(all.frequency.begin(), all.frequency.end());
  return all;
}

TEST(Tolerances, SpreadsPastTheSampleStandWithinTheirRankBound) {
  // Up to kToleranceSampleRows builds the percentiles are every build's; past it, of a sample,
  // within the bound the man page gives (0.26 points of rank at 5 % and 95 %, 0.59 at the
  // median). The shares count every build either way.
  const DesignEntry& entry = *designWithLabel("lpf2bw6");
  const DesignValues values = *designValuesAt(entry, .01f, 1000);
  for (int trials : {3000, static_cast<int>(kToleranceSampleRows) + 9000}) {
    SCOPED_TRACE(trials);
    const ToleranceRun run{0.02, 0.05, trials, 7};
    const ToleranceResult r = runTolerances(entry, values, 1000, run);
    const EveryBuild all = everyBuild(entry, values, run);
    EXPECT_EQ(r.unstable, all.unstable);
    EXPECT_EQ(r.withinWindow, all.withinWindow);
    const bool exact = trials <= static_cast<int>(kToleranceSampleRows);
    ASSERT_EQ(r.spreads.size(), 2u);
    for (std::size_t f = 0; f < 2; ++f) {
      const std::vector<double>& sorted = f == 0 ? all.gain : all.frequency;
      const ErrorSpread& s = r.spreads[f];
      const std::pair<double, double> quantiles[] = {{0.05, s.p5}, {0.5, s.p50}, {0.95, s.p95}};
      for (const auto& [p, got] : quantiles) {
        if (exact) {
          EXPECT_EQ(got, nearestRankQuantile(sorted, p)) << s.figure << " " << p;
          continue;
        }
        const double rank = p == 0.5 ? 0.0059 : 0.0026;
        EXPECT_GE(got, nearestRankQuantile(sorted, p - rank)) << s.figure << " " << p;
        EXPECT_LE(got, nearestRankQuantile(sorted, p + rank)) << s.figure << " " << p;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
