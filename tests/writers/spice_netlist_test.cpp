// The exported netlists run in ngspice's batch mode, which ends with status 0, and its -3 dB,
// centre or notch frequency agrees with the nodal analysis within 0.5 %: one design of every
// type of every family, at several C, f.

#include <gtest/gtest.h>

#include <string>

#include "analysis/design_circuit.h"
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

TEST(SpiceNetlist, NgspiceFindsTheSameFrequencyAsTheNodalAnalysis) {
  if (!ngspiceOnPath()) GTEST_SKIP() << "ngspice is not on PATH (Debian package ngspice)";
  struct Case {
    const char* label;
    float c;
    float f;
  };
  const Case cases[] = {
      {"lpf2bw2", .01f, 1000},     {"lpf2chb6", .0047f, 2500},  {"lpf4bw36", 1, 50},
      {"lpf4chc4", .1f, 330},      {"hpf2bw1", .01f, 1000},     {"hpf2chb2", .022f, 150},
      {"hpf4bw100", .001f, 20000}, {"hpf4chb36", .01f, 1000},   {"bpfmfb6q8", .033f, 440},
      {"bpfpfb10q40", .01f, 1000}, {"bandreject6q5", .0022f, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DesignEntry* entry = designWithLabel(c.label);
    ASSERT_NE(entry, nullptr);
    const Result<DesignValues> values = designValuesAt(*entry, c.c, c.f);
    ASSERT_TRUE(values);
    const DesignFigures fig = analyseDesign(*entry, buildDesignCircuit(*entry, *values), c.f);
    const double ours = fig.halfPowerHz.value_or(fig.frequencyHz);

    ReportRequest request;
    request.point = {entry, c.c, c.f, *values};
    const NgspiceRun run = runNgspice(spiceNetlist(netlistReport(request)), c.label);
    EXPECT_EQ(run.status, 0) << "ngspice -b must end the run cleanly\n" << run.output;
    const double theirs = ngspiceMeasure(run.output, spiceMeasureName(entry->family));
    ASSERT_GT(theirs, 0) << run.output;
    EXPECT_NEAR(theirs / ours, 1, 0.005) << "ngspice " << theirs << " Hz, ours " << ours << " Hz";
  }
}

}  // namespace
}  // namespace quorvel
