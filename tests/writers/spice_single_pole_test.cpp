// The netlist's single-pole op-amps in ngspice against the nodal analysis with the same model:
// one design of each family, at a GBW low enough to move its frequency figure well beyond the
// 0.5 % the two must agree within.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/design_circuit.h"
#include "analysis/opamp_needs.h"
#include "analysis/response_figures.h"
#include "writers/spice_netlist.h"
#include "catalogue/design_catalogue.h"
#include "support/ngspice_run.h"

namespace quorvel {
namespace {

using testing::ngspiceMeasure;
using testing::ngspiceOnPath;
using testing::NgspiceRun;
using testing::runNgspice;

TEST(SpiceNetlist, SinglePoleOpAmpsGiveNgspiceTheSameFiguresAsTheNodalAnalysis) {
  if (!ngspiceOnPath()) GTEST_SKIP() << "ngspice is not on PATH (Debian package ngspice)";
  struct Case {
    const char* label;
    float c, f;
    double gbwHz;
  };
  // The GBW is about 150, 300, 57 and 67 times the design frequency from top to bottom, since one
  // ratio would not shift every family enough.
  const Case cases[] = {
      {"lpf4chb36", .01f, 1000, 150e3},
      {"hpf2bw2", .01f, 1000, 300e3},
      {"bpfmfb6q8", .033f, 440, 25e3},
      {"bandreject6q5", .0022f, 60, 4e3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignEntry* entry = designWithLabel(c.label);
    ASSERT_NE(entry, nullptr);
    const Result<DesignValues> values = designValuesAt(*entry, c.c, c.f);
    ASSERT_TRUE(values);
    const SinglePoleOpAmp opAmp{c.gbwHz};
    const DesignCircuit ideal = buildDesignCircuit(*entry, *values);
    const DesignFigures idealFig = analyseDesign(*entry, ideal, c.f);
    // The model vector takes its length from the circuit's amplifiers, so each one gets the same
    // GBW, and the ideal circuit stays available for comparison.
    const DesignFigures fig = analyseDesign(
        *entry, withOpAmpModels(ideal, std::vector<std::optional<SinglePoleOpAmp>>(ideal.whole.amplifiers.size(), opAmp)),
        c.f);
    const double ours = fig.halfPowerHz.value_or(fig.frequencyHz);
    const double idealOurs = idealFig.halfPowerHz.value_or(idealFig.frequencyHz);
    // The required shift of 1.5 % is three times the 0.5 % tolerance below. A netlist that ignored
    // the GBW and gave the ideal frequency would therefore fail instead of passing by closeness.
    ASSERT_GT(std::fabs(ours / idealOurs - 1), 0.015) << "the GBW hardly moves the figure";

    ReportRequest request;
    request.point = {entry, c.c, c.f, *values};
    // This must be the GBW given to the nodal model above, or the two sides would describe
    // different circuits.
    request.gbwHz = c.gbwHz;
    const std::string netlist = spiceNetlist(netlistReport(request));
    EXPECT_NE(netlist.find("single-pole"), std::string::npos);
    const NgspiceRun run = runNgspice(netlist, c.label);
    EXPECT_EQ(run.status, 0) << run.output;
    const double theirs = ngspiceMeasure(run.output, spiceMeasureName(entry->family));
    // A zero or negative reading stops here and prints ngspice's output, before the ratio is
    // judged.
    ASSERT_GT(theirs, 0) << run.output;
    EXPECT_NEAR(theirs / ours, 1, 0.005) << "ngspice " << theirs << " Hz, ours " << ours << " Hz, ideal "
                                         << idealOurs << " Hz";
  }
}

}  // namespace
}  // namespace quorvel
