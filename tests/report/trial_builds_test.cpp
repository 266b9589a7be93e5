// The tolerance run and the plot's envelope draw their builds from one generator: for the same
// values, tolerances and seed, the envelope is taken over exactly the builds the run finds
// stable, and each build the generator yields is the one whose figures the run reports.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/monte_carlo.h"
#include "analysis/response_figures.h"
#include "analysis/trial_builds.h"
#include "catalogue/design_catalogue.h"
#include "report/plot_report.h"

namespace quorvel {
namespace {

// The number of builds an envelope is drawn from, as its legend names it.
int envelopeBuilds(const MagnitudeEnvelope& e) {
  const std::size_t at = e.name.find(" of ");
  if (at == std::string::npos || e.name.find(" builds", at) == std::string::npos) return -1;
  return std::stoi(e.name.substr(at + 4));
}

TEST(TrialBuilds, TheToleranceRunAndThePlotEnvelopeAreOfTheSameBuilds) {
  struct Case {
    const char* label;
    ToleranceRun run;
  };
  // Designs whose builds are unstable in a share that depends on the seed, and one whose
  // builds are all stable.
  const Case cases[] = {
      {"hpf2chc10", {0.05, 0.10, 240, 11}},
      {"hpf2chc10", {0.05, 0.10, 240, 12}},
      {"lpf4cha100", {0.05, 0.10, 240, 60063}},
      {"lpf2bw6", {0.01, 0.05, 120, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " seed " + std::to_string(c.run.seed));
    const DesignEntry& entry = *designWithLabel(c.label);
    const DesignValues values = *designValuesAt(entry, 1, 100);
    const ToleranceResult result = runTolerances(entry, values, 100, c.run);
    const std::vector<double> hz{10, 60, 100, 150, 1000};
    const MagnitudeEnvelope envelope = toleranceEnvelope(entry, values, 100, c.run, hz);
    EXPECT_EQ(envelopeBuilds(envelope), c.run.trials - result.unstable) << envelope.name;

    // Each build as the generator yields it, a circuit analysed afresh, has the figures the run
    // found for it from its transfer function.
    const TrialBuilds builds(entry, values, c.run);
    std::vector<double> tolerances;
    for (const CircuitPart& p : builds.parts()) {
      tolerances.push_back(p.kind == CircuitPart::Kind::Resistor ? c.run.resistorTolerance
                                                                 : c.run.capacitorTolerance);
    }
    const std::vector<DesignFigures> trials =
        toleranceTrials(entry, values, 100, tolerances, c.run.trials, c.run.seed);
    int unstable = 0;
    for (int t = 0; t < c.run.trials; ++t) {
      const DesignFigures built = analyseDesign(entry, builds.build(static_cast<std::uint64_t>(t)), 100);
      const DesignFigures& run = trials[static_cast<std::size_t>(t)];
      ASSERT_EQ(built.stable, run.stable) << "build " << t;
      unstable += run.stable ? 0 : 1;
      if (!run.stable) continue;
      EXPECT_NEAR(built.gain / run.gain, 1, 1e-7) << "build " << t;
      ASSERT_EQ(built.poles.size(), run.poles.size());
      for (std::size_t p = 0; p < run.poles.size(); ++p) {
        EXPECT_NEAR(built.poles[p].f0Hz / run.poles[p].f0Hz, 1, 1e-7) << "build " << t;
      }
    }
    EXPECT_EQ(unstable, result.unstable);
  }
}

TEST(TrialBuilds, ABuildDependsOnlyOnItsSeedAndNumber) {
  const DesignEntry& entry = *designWithLabel("lpf4chb36");
  const DesignValues values = *designValuesAt(entry, .01f, 1000);
  const TrialBuilds a(entry, values, ToleranceRun{0.01, 0.05, 10, 7});
  const TrialBuilds b(entry, values, ToleranceRun{0.01, 0.05, 10, 7});
  const TrialBuilds other(entry, values, ToleranceRun{0.01, 0.05, 10, 8});
  const std::vector<double> late = a.factors(5);
  EXPECT_EQ(late, b.factors(5));
  EXPECT_NE(late, other.factors(5));
  EXPECT_NE(a.factors(4), a.factors(5));
  for (std::size_t i = 0; i < late.size(); ++i) {
    const double tolerance = a.parts()[i].kind == CircuitPart::Kind::Resistor ? 0.01 : 0.05;
    EXPECT_LE(std::fabs(late[i] - 1), tolerance) << a.parts()[i].name;
  }
  // The build's parts take the factors, and its stages take the same values as the whole.
  const DesignCircuit build = a.build(5);
  for (std::size_t i = 0; i < late.size(); ++i) {
    EXPECT_FLOAT_EQ(build.whole.parts[i].value, static_cast<float>(a.parts()[i].value * late[i]));
  }
  for (const Circuit& stage : build.poleSections) {
    for (const CircuitPart& p : stage.parts) {
      int matches = 0;
      for (const CircuitPart& w : build.whole.parts) {
        if (w.designRole == p.designRole) {
          ++matches;
          EXPECT_EQ(w.value, p.value) << p.name;
        }
      }
      EXPECT_EQ(matches, 1) << p.name;
    }
  }
}

}  // namespace
}  // namespace quorvel
