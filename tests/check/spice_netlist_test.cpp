// The exported netlists run in ngspice's batch mode, which ends with status 0, and its -3 dB,
// centre or notch frequency agrees with the nodal analysis within 0.5 %: one design of every
// type of every family, at several C, f.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/design_circuit.h"
#include "analysis/response_figures.h"
#include "check/spice_netlist.h"
#include "design/design_catalogue.h"

namespace quorvel {
namespace {

bool ngspiceOnPath() { return std::system("command -v ngspice > /dev/null 2>&1") == 0; }

// What ngspice prints for the netlist (standard error included) and its exit status.
struct NgspiceRun {
  std::string output;
  int status = -1;
};

NgspiceRun runNgspice(const std::string& netlist, const std::string& name) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("quorvel-" + name + "-" + std::to_string(::getpid()) + ".cir");
  std::ofstream(file) << netlist;
  NgspiceRun run;
  if (FILE* pipe = ::popen(("ngspice -b '" + file.string() + "' 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int wait = ::pclose(pipe);
    if (wait != -1 && WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
  }
  std::filesystem::remove(file);
  return run;
}

// The value of "NAME = 1.000346e+03" in ngspice's output, or a negative number.
double measured(const std::string& output, const std::string& name) {
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, equals;
    double value;
    if (words >> first >> equals >> value && first == name && equals == "=") return value;
  }
  return -1;
}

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
    const std::optional<DesignValues> values = designValuesAt(*entry, c.c, c.f, nullptr);
    ASSERT_TRUE(values);
    const DesignFigures fig = analyseDesign(*entry, buildDesignCircuit(*entry, *values), c.f);
    const double ours = fig.halfPowerHz.value_or(fig.frequencyHz);

    const NgspiceRun run = runNgspice(spiceNetlist(*entry, c.c, c.f, *values), c.label);
    EXPECT_EQ(run.status, 0) << "ngspice -b must end the run cleanly\n" << run.output;
    const double theirs = measured(run.output, spiceMeasureName(*entry));
    ASSERT_GT(theirs, 0) << run.output;
    EXPECT_NEAR(theirs / ours, 1, 0.005) << "ngspice " << theirs << " Hz, ours " << ours << " Hz";
  }
}

}  // namespace
}  // namespace quorvel
