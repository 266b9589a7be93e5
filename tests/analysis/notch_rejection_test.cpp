// A notch's rejection at F and its deepest point against the nodal analysis of the same circuit
// read directly: |H(F)| / |H(0)| and a dense sweep around the notch, on a table design's values
// and on a designed 50 Hz notch's E96 set (whose notch misses F).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/design_check.h"
#include "analysis/design_circuit.h"
#include "analysis/nodal_analysis.h"
#include "analysis/response_figures.h"
#include "analysis/standard_values.h"
#include "catalogue/design_catalogue.h"
#include "synthesis/filter_design.h"

namespace quorvel {
namespace {

struct Notch {
  std::string name;
  DesignCircuit circuit;
  FilterClaim claim;
  double f;
};

void expectNotchAsSwept(const Notch& n) {
  SCOPED_TRACE(n.name);
  const NodalModel model(n.circuit.whole);
  const double dc = std::abs(model.dcResponse());
  const DesignFigures fig = analyseDesign(n.claim, n.circuit, n.f);
  ASSERT_TRUE(fig.rejectionDb);
  EXPECT_NEAR(*fig.rejectionDb, -20 * std::log10(std::abs(model.responseAt(n.f)) / dc), 1e-6);
  // The deepest point: a sweep of 1E-5 steps over +-5 % of F, refined by halving around its least.
  double at = n.f, least = HUGE_VAL;
  for (int i = -5000; i <= 5000; ++i) {
    const double hz = n.f * (1 + i * 1e-5);
    const double m = std::abs(model.responseAt(hz));
    if (m < least) least = m, at = hz;
  }
  EXPECT_NEAR(fig.frequencyHz / at, 1, 2e-5);
  // At the deepest point itself the nodal analysis lies no lower than the figures say.
  ASSERT_TRUE(fig.notchResidual);
  EXPECT_LE(*fig.notchResidual * dc, least * (1 + 1e-9));
  EXPECT_GE(std::abs(model.responseAt(fig.frequencyHz)) / dc, *fig.notchResidual * (1 - 1e-6));
  // Its verdict: a rejection short of the claim's counts as its shortfall.
  const DesignCheck check = checkFigures(n.claim, fig, n.f);
  ASSERT_TRUE(check.rejectionShortfall);
  EXPECT_NEAR(*check.rejectionShortfall, std::max(0.0, 1 - *fig.rejectionDb / *n.claim.rejectionDb), 1e-12);
}

TEST(NotchRejection, IsTheNodalAnalysisGainAtFAndItsDeepestPoint) {
  const DesignEntry& entry = *designWithLabel("bandreject6q5");
  expectNotchAsSwept({"bandreject6q5 table values", buildDesignCircuit(entry, *designValuesAt(entry, .01f, 1000)),
                      claimOf(entry), 1000});

  FilterRequest asked;
  asked.family = Family::BandReject;
  asked.frequencyHz = 50;
  asked.q = 5;
  asked.topology = Topology::TwoAmplifier;
  const FilterDesign d = designFilter(asked).value();
  ASSERT_TRUE(d.claim.rejectionDb);
  EXPECT_EQ(*d.claim.rejectionDb, kDefaultRejectionDb);
  const CircuitStandardValues e96 = snapCircuitToSeries(d.claim, d.circuit, 50, ESeries::E96);
  expectNotchAsSwept({"50 Hz Q 5, E96 set", e96.values, d.claim, 50});
  // The exact set's notch lies at F: its rejection there is far past 40 dB.
  EXPECT_GT(*analyseDesign(d.claim, d.circuit, 50).rejectionDb, 80);
}

}  // namespace
}  // namespace quorvel
