// Every design's realised figures against the independent reference analysis (C = 1 uF,
// f = 100 Hz): 0.1 % on gains, frequencies and Q, 0.01 dB on ripple. The reference counts a
// ripple of 0 where no peak rises above the gain and puts the ripple edge at the claimed
// ripple below the highest gain; where a design's pass band sags, or varies by more than its
// claim, its ripple and edge are checked against a bench sweep of the nodal analysis instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/nodal_analysis.h"
#include "analysis/reference_figures.h"
#include "analysis/response_figures.h"
#include "catalogue/design_catalogue.h"

namespace quorvel {
namespace {

void expectRelative(const char* what, std::optional<double> ours, std::optional<double> theirs,
                    double tolerance) {
  ASSERT_EQ(ours.has_value(), theirs.has_value()) << what;
  if (!theirs) return;
  if (*theirs == 0) {
    EXPECT_NEAR(*ours, 0, 1e-6) << what;
  } else {
    EXPECT_NEAR(*ours / *theirs, 1, tolerance) << what << ": ours " << *ours << ", reference " << *theirs;
  }
}

// A reference figure that is itself inexact, with the value an independent closed-form
// computation in 50-digit arithmetic gives (the same binary32 coefficients). hpf4chc36: its
// stage 1 has a Q of about 8E6, so its peak is 1.3E-5 Hz wide at 100 Hz, and the reference's
// ripple falls 0.027 dB short of the exact one. The reference must still lie close to it.
struct InexactReference {
  const char* label;
  double exactRippleDb;
  double referenceWithinDb;
};
constexpr InexactReference kInexactReferences[] = {{"hpf4chc36", 130.07816430731863, 0.03}};

const InexactReference* inexactReference(std::string_view label) {
  for (const InexactReference& r : kInexactReferences) {
    if (label == r.label) return &r;
  }
  return nullptr;
}

// A low-pass's or high-pass's pass band as a bench sweep reads it: |H| of the nodal analysis
// sampled 2,000 times a decade over three decades each side of 100 Hz (and densely around each
// stage pole the reference gives), the gain and every sampled peak of at least half of it,
// every valley between the gain's end and the outermost such peak; the edge where the sweep
// last leaves the band within the larger of the claimed and the swept ripple of the top.
struct BenchSweep {
  double rippleDb;
  double edgeHz;
};

BenchSweep benchSweep(const NodalModel& model, bool low, double gain, double claimedRippleDb,
                      const ReferenceRow& ref) {
  std::vector<double> hz;
  for (int i = -6000; i <= 6000; ++i) hz.push_back(100 * std::pow(10.0, i / 2000.0));
  for (const char* stage : {"stage1", "stage2"}) {
    const std::optional<double> f0 = ref.at(std::string(stage) + "_f0");
    const std::optional<double> q = ref.at(std::string(stage) + "_q");
    if (!f0 || !q || std::fabs(*q) < 0.5) continue;
    for (int k = -240; k <= 240; ++k) {
      const double f = *f0 * (1 + k * 0.025 / std::fabs(*q));  // steps of 1/20 half-bandwidth
      if (f > 0) hz.push_back(f);
    }
  }
  std::sort(hz.begin(), hz.end());
  std::vector<double> m;
  for (double f : hz) m.push_back(std::abs(model.responseAt(f)));
  std::optional<std::size_t> outermost;
  double highest = gain;
  for (std::size_t i = 1; i + 1 < hz.size(); ++i) {
    if (!(m[i] > m[i - 1] && m[i] >= m[i + 1] && m[i] >= gain / 2)) continue;
    highest = std::max(highest, m[i]);
    if (!outermost || (low ? i > *outermost : i < *outermost)) outermost = i;
  }
  double lowest = gain;
  for (std::size_t i = 1; outermost && i + 1 < hz.size(); ++i) {
    if (m[i] < m[i - 1] && m[i] <= m[i + 1] && (low ? i < *outermost : i > *outermost)) {
      lowest = std::min(lowest, m[i]);
    }
  }
  const double level = std::min(highest / std::pow(10.0, claimedRippleDb / 20), lowest);
  double edge = 0;
  for (std::size_t i = 0; i + 1 < hz.size(); ++i) {
    if ((m[i] >= level) == (m[i + 1] >= level)) continue;
    const double t = (m[i] - level) / (m[i] - m[i + 1]);
    const double at = hz[i] * std::pow(hz[i + 1] / hz[i], t);
    if (low || edge == 0) edge = at;
  }
  return {20 * std::log10(highest / lowest), edge};
}

TEST(ReferenceFigures, EveryDesignAgreesWithTheIndependentAnalysis) {
  const std::map<std::string, ReferenceRow> reference = readReferenceFigures();
  ASSERT_EQ(reference.size(), 117u) << "tests/data/design-figures.csv not read";
  int seen = 0;
  for (const FamilyTable& table : familyTables()) {
    for (const DesignEntry& entry : table.designs) {
      SCOPED_TRACE(std::string(entry.label));
      const auto row = reference.find(std::string(entry.label));
      ASSERT_NE(row, reference.end());
      ++seen;
      const ReferenceRow& ref = row->second;
      const Result<DesignValues> values = designValuesAt(entry, 1, 100);
      ASSERT_TRUE(values);
      const DesignFigures fig = analyseDesign(entry, buildDesignCircuit(entry, *values), 100);

      EXPECT_EQ(fig.stable, ref.at("stable") == 1.0);
      expectRelative("gain", fig.gain, ref.at("gain"), 1e-3);
      expectRelative("q", fig.bandQ, ref.at("q"), 1e-3);
      if (ref.at("ripple_db")) {
        ASSERT_TRUE(fig.rippleDb);
        const Circuit& whole = buildDesignCircuit(entry, *values).whole;
        const BenchSweep bench = benchSweep(NodalModel(whole), entry.family == Family::LowPass,
                                            *ref.at("gain"), *entry.rippleDb, ref);
        if (const InexactReference* exact = inexactReference(entry.label)) {
          EXPECT_NEAR(*fig.rippleDb, exact->exactRippleDb, 0.01);
          EXPECT_NEAR(*ref.at("ripple_db"), exact->exactRippleDb, exact->referenceWithinDb);
        } else if (*ref.at("ripple_db") == 0) {
          // A sag the reference does not count: the bench sweep's ripple.
          EXPECT_NEAR(*fig.rippleDb, bench.rippleDb, 0.01);
        } else {
          EXPECT_NEAR(*fig.rippleDb, *ref.at("ripple_db"), 0.01);
        }
        if (*fig.rippleDb <= *entry.rippleDb + 1e-6) {
          expectRelative("freq", fig.frequencyHz, ref.at("freq"), 1e-3);
        } else {
          // Past its claim, the edge lies further out, where the sweep leaves the band.
          expectRelative("freq (bench)", fig.frequencyHz, bench.edgeHz, 1e-3);
        }
      } else {
        expectRelative("freq", fig.frequencyHz, ref.at("freq"), 1e-3);
        EXPECT_FALSE(fig.rippleDb);
      }
      const bool sallenKey = sallenKeyStageCount(entry) > 0;
      for (std::size_t s = 0; s < 2; ++s) {
        const std::string stage = "stage" + std::to_string(s + 1);
        const bool has = sallenKey && s < fig.poles.size();
        expectRelative((stage + "_f0").c_str(), has ? std::optional(fig.poles[s].f0Hz) : std::nullopt,
                       ref.at(stage + "_f0"), 1e-3);
        expectRelative((stage + "_q").c_str(), has ? std::optional(fig.poles[s].q) : std::nullopt,
                       ref.at(stage + "_q"), 1e-3);
      }
      if (ref.at("notch_residual")) {
        ASSERT_TRUE(fig.notchResidual);
        // A residual is a ratio of two gains; where it is near zero an absolute bound says more.
        EXPECT_NEAR(*fig.notchResidual, *ref.at("notch_residual"),
                    std::max(1e-3 * *ref.at("notch_residual"), 1e-6));
      } else {
        EXPECT_FALSE(fig.notchResidual);
      }
    }
  }
  EXPECT_EQ(seen, 117);
}

}  // namespace
}  // namespace quorvel
