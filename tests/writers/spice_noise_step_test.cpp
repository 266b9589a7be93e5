// The noise, step-response and headroom figures of a report against ngspice, one design of each
// family: the netlist's own .noise analysis (its op-amp noise in plain elements) within 1 %,
// and a transient run of the same netlist driven by a step, whose overshoot, rise and
// settling time the test reads off ngspice's samples with the report's definitions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/check_run.h"
#include "support/json_reader.h"
#include "support/ngspice_run.h"

namespace quorvel {
namespace {

using testing::check;
using testing::ngspiceMeasure;
using testing::ngspiceOnPath;
using testing::runNgspice;

struct Sample {
  double t, y;
};

// The netlist with its source a unit step at t = 0 (1 ns rise) and a transient run of `stop`
// seconds written to `file` (time, v(out) per line) before the rest of the block.
std::string withStep(std::string netlist, double stop, const std::string& file) {
  const std::string source = "V1 in 0 DC 0 AC 1\n";
  const std::size_t at = netlist.find(source);
  EXPECT_NE(at, std::string::npos);
  netlist.replace(at, source.size(), "V1 in 0 DC 0 AC 1 PWL(0 0 1n 1)\n");
  const std::size_t quit = netlist.find("quit\n");
  char step[200];
  std::snprintf(step, sizeof step, "tran %.6g %.6g 0 %.6g\nwrdata %s v(out)\n", stop / 20000, stop, stop / 20000, file.c_str());
  netlist.insert(quit, step);
  return netlist;
}

std::vector<Sample> readSamples(const std::string& file) {
  std::vector<Sample> s;
  std::ifstream in(file);
  for (double t, y; in >> t >> y;) s.push_back({t, y});
  return s;
}

TEST(SpiceNoiseAndStep, NgspiceAgreesOnEveryFamily) {
  if (!ngspiceOnPath()) GTEST_SKIP() << "ngspice is not on PATH (Debian package ngspice)";
  for (const char* label : {"lpf4chb36", "hpf2bw6", "bpfmfb6q8", "bpfpfb4q15", "bandreject6q5"}) {
    SCOPED_TRACE(label);
    const std::vector<std::string> args{"--values", "E96", "--en", "15", "--in", "2", label, ".01", "1000"};
    std::vector<std::string> json = args, spice = args;
    json.insert(json.begin(), {"--json", "--trials", "10"});
    spice.insert(spice.begin(), "--spice");
    const JsonValue report = JsonReader::parse(check(json).out)["response"];
    const std::string netlist = check(spice).out;

    const testing::NgspiceRun noise = runNgspice(netlist, std::string(label) + "-noise");
    ASSERT_EQ(noise.status, 0) << noise.output;
    EXPECT_NEAR(ngspiceMeasure(noise.output, "onoise_total") / report["noise"]["rms_volts"].number, 1, 0.01);

    const JsonValue& step = report["step"];
    const double stop = 1.5 * step["settling_s"].number;
    const std::string file =
        (std::filesystem::temp_directory_path() / ("quorvel-step-" + std::string(label) + std::to_string(::getpid()) + ".txt")).string();
    const testing::NgspiceRun tran = runNgspice(withStep(netlist, stop, file), std::string(label) + "-step");
    ASSERT_EQ(tran.status, 0) << tran.output;
    const std::vector<Sample> y = readSamples(file);
    std::filesystem::remove(file);
    ASSERT_GT(y.size(), 1000u);
    const bool endsAtZero = step["ends_at_zero"].boolean;
    const double level = step["final"].number;
    const double reference = step["reference"].number;
    double last = 0, highest = 0, t10 = -1, t90 = -1;
    for (std::size_t i = 1; i < y.size(); ++i) {
      if (std::fabs(y[i - 1].y - level) > 0.01 * reference) last = y[i].t;
      const double v = level < 0 ? -y[i].y : y[i].y;
      highest = std::max(highest, v);
      if (t10 < 0 && v >= 0.1 * reference) t10 = y[i].t;
      if (t90 < 0 && v >= 0.9 * reference) t90 = y[i].t;
    }
    EXPECT_NEAR(last / step["settling_s"].number, 1, 0.01);
    if (!endsAtZero) {
      EXPECT_NEAR(highest / reference - 1, step["overshoot"].number, 0.005);
    }
    if (step["rise_s"].type == JsonValue::Type::Number) {
      EXPECT_NEAR((t90 - t10) / step["rise_s"].number, 1, 0.01);
    }
  }
}

}  // namespace
}  // namespace quorvel
