// Every design's realised figures against the independent reference analysis (C = 1 uF,
// f = 100 Hz): 0.1 % on gains, frequencies and Q, 0.01 dB on ripple.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/reference_figures.h"
#include "analysis/response_figures.h"
#include "design/design_catalogue.h"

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
      expectRelative("freq", fig.frequencyHz, ref.at("freq"), 1e-3);
      expectRelative("q", fig.bandQ, ref.at("q"), 1e-3);
      if (ref.at("ripple_db")) {
        ASSERT_TRUE(fig.rippleDb);
        if (const InexactReference* exact = inexactReference(entry.label)) {
          EXPECT_NEAR(*fig.rippleDb, exact->exactRippleDb, 0.01);
          EXPECT_NEAR(*ref.at("ripple_db"), exact->exactRippleDb, exact->referenceWithinDb);
        } else {
          EXPECT_NEAR(*fig.rippleDb, *ref.at("ripple_db"), 0.01);
        }
      } else {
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
