// The tolerance envelope of more builds than it keeps: its 5 % and 95 % levels stand within
// one percentage point of rank of the exact ones over every build of the same run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/build_sample.h"
#include "analysis/design_circuit.h"
#include "analysis/monte_carlo.h"
#include "analysis/nodal_analysis.h"
#include "analysis/part_variation.h"
#include "numeric/random_stream.h"
#include "report/plot_report.h"
#include "catalogue/design_catalogue.h"

namespace quorvel {
namespace {

TEST(ToleranceEnvelope, PastTheSampleItsLevelsStandWithinOnePointOfTheExactOnes) {
  const DesignEntry& entry = *designWithLabel("lpf2bw2");
  const DesignValues values = *designValuesAt(entry, .01f, 1000);
  const std::vector<double> hz{100, 700, 1000, 1400, 10000};
  const ToleranceRun run{0.01, 0.05, 3 * static_cast<int>(kBuildSampleRows), 7};
  const MagnitudeEnvelope envelope = toleranceEnvelope(entry, values, 1000, run, hz);
  // Every build of this design is stable, so every one of them counts.
  ASSERT_EQ(envelope.name, "5 % to 95 % of 12288 builds (R 1 % C 5 %)");

  // The same builds, every one of them, from the same streams, each |H| by the nodal analysis.
  const PartVariation variation(entry, values);
  std::vector<std::vector<double>> db(hz.size());
  std::vector<double> factors(variation.parts().size());
  for (int t = 0; t < run.trials; ++t) {
    RandomStream random(run.seed, static_cast<std::uint64_t>(t));
    for (std::size_t i = 0; i < factors.size(); ++i) {
      const bool resistor = variation.parts()[i].kind == CircuitPart::Kind::Resistor;
      factors[i] = 1 + (resistor ? run.resistorTolerance : run.capacitorTolerance) * (2 * random.uniform() - 1);
    }
    const NodalModel model(variation.varied(factors).whole);
    for (std::size_t k = 0; k < hz.size(); ++k) {
      db[k].push_back(20 * std::log10(static_cast<double>(std::abs(model.responseAt(hz[k])))));
    }
  }
  for (std::size_t k = 0; k < hz.size(); ++k) {
    SCOPED_TRACE(hz[k]);
    std::sort(db[k].begin(), db[k].end());
    EXPECT_GE(envelope.lowDb[k], nearestRankQuantile(db[k], 0.04));
    EXPECT_LE(envelope.lowDb[k], nearestRankQuantile(db[k], 0.06));
    EXPECT_GE(envelope.highDb[k], nearestRankQuantile(db[k], 0.94));
    EXPECT_LE(envelope.highDb[k], nearestRankQuantile(db[k], 0.96));
  }
}

}  // namespace
}  // namespace quorvel
