// The check tool's benchmark (not a test): processor time of a tolerance run's builds against
// the same builds analysed the general way (nodal analysis of every section, then a magnitude
// scan), measured side by side in this run; of the summary; and of the engines below them.
// Exits 1 when a build costs more than kMostBuildRatio x the same build the general way.
//
//   quorvel_check_bench [REPEATS]

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/exact_values.h"
#include "analysis/monte_carlo.h"
#include "analysis/opamp_needs.h"
#include "analysis/parallel_work.h"
#include "analysis/part_variation.h"
#include "analysis/response_figures.h"
#include "analysis/standard_values.h"
#include "analysis/transfer_function.h"
#include "check/check_command.h"
#include "catalogue/design_catalogue.h"
#include "numeric/random_stream.h"

namespace {

using namespace quorvel;

constexpr double kMostBuildRatio = 0.15;

// Processor time of the whole process, every thread, in seconds.
double processorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double wallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Cost {
  double processor;
  double wall;
};

Cost costOf(const std::function<void()>& run, int repeats) {
  const double p = processorSeconds(), w = wallSeconds();
  for (int i = 0; i < repeats; ++i) run();
  return {(processorSeconds() - p) / repeats, (wallSeconds() - w) / repeats};
}

const DesignEntry& design(const char* label) {
  for (const FamilyTable& t : familyTables()) {
    for (const DesignEntry& e : t.designs) {
      if (std::string(e.label) == label) return e;
    }
  }
  std::fprintf(stderr, "no design %s\n", label);
  std::exit(2);
}

// The tolerance run's builds the general way, one thread: each varied circuit built, every
// section's transfer function read off the nodal analysis, the figures from a scan on the
// run's grid.
double generalBuildSeconds(const DesignEntry& entry, const DesignValues& values, double nominalHz, int builds) {
  const PartVariation variation(entry, values);
  const ScanGrid trialGrid{50, 2, 12, 0.1, 1e-12};
  std::vector<double> factors(variation.parts().size());
  double sink = 0;
  const double start = processorSeconds();
  for (int t = 0; t < builds; ++t) {
    RandomStream random(kDefaultSeed, static_cast<std::uint64_t>(t));
    for (std::size_t i = 0; i < factors.size(); ++i) {
      const double tolerance = variation.parts()[i].kind == CircuitPart::Kind::Resistor ? kDefaultResistorTolerance
                                                                                        : kDefaultCapacitorTolerance;
      factors[i] = 1 + tolerance * (2 * random.uniform() - 1);
    }
    const TransferFunction h = nodalTransferFunction(variation.varied(factors), nominalHz);
    sink += scannedFigures(entry, h, nominalHz, trialGrid).frequencyHz;
  }
  const double seconds = (processorSeconds() - start) / builds;
  if (sink == 0) std::printf("(no figures)\n");
  return seconds;
}

void runCheck(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  runCheckCommand(args, out, err);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::stoi(argv[1]) : 3;
  std::printf("processors this process may run on: %u\n", usableProcessors());

  std::printf("tolerance run of 20000 builds at C = .01 uF, f = 1000 Hz, processor time per build:\n");
  std::printf("  %-16s %12s %12s %8s\n", "design", "this engine", "general way", "ratio");
  bool slow = false;
  for (const char* label : {"lpf2bw6", "lpf4chb36", "bandreject10q15"}) {
    const DesignEntry& entry = design(label);
    const DesignValues values = *designValuesAt(entry, .01f, 1000);
    ToleranceRun run;
    run.trials = 20000;
    const Cost c = costOf([&] { runTolerances(entry, values, 1000, run); }, 1);
    const double perBuild = c.processor / run.trials;
    const double general = generalBuildSeconds(entry, values, 1000, 1000);
    std::printf("  %-16s %9.2f us %9.2f us %8.3f\n", label, 1e6 * perBuild, 1e6 * general, perBuild / general);
    slow = slow || perBuild > kMostBuildRatio * general;
  }

  const Cost summary = costOf([] { runCheck({}); }, repeats);
  std::printf("summary (117 designs, exact values, E96, GBW): processor %.3f s, wall %.3f s\n", summary.processor,
              summary.wall);

  std::vector<const DesignEntry*> all;
  for (const FamilyTable& t : familyTables()) {
    for (const DesignEntry& e : t.designs) all.push_back(&e);
  }
  double analyse = 0, nodal = 0, exact = 0, snap = 0, gbw = 0;
  for (const DesignEntry* e : all) {
    const DesignValues v = *designValuesAt(*e, 1, 100);
    const DesignCircuit c = buildDesignCircuit(*e, v);
    analyse += costOf([&] { analyseDesign(*e, c, 100); }, 20).processor;
    nodal += costOf([&] { scannedFigures(*e, nodalTransferFunction(c, 100), 100); }, 2).processor;
    ExactValues x;
    exact += costOf([&] { x = exactValues(*e, v, 100); }, 5).processor;
    snap += costOf([&] { snapToSeries(*e, x.values, 100, ESeries::E96); }, 1).processor;
    gbw += costOf([&] { commonLeastGbw(*e, v, 100); }, 1).processor;
  }
  const double n = static_cast<double>(all.size());
  std::printf("per design, mean over %zu designs, processor time:\n", all.size());
  std::printf("  figures from roots           %9.1f us\n", 1e6 * analyse / n);
  std::printf("  figures the general way      %9.1f us  (ratio %.3f)\n", 1e6 * nodal / n, analyse / nodal);
  std::printf("  exact values                 %9.1f us\n", 1e6 * exact / n);
  std::printf("  snap to E96                  %9.1f us\n", 1e6 * snap / n);
  std::printf("  least common GBW             %9.1f us\n", 1e6 * gbw / n);
  for (const char* label : {"lpf2bw6", "lpf4chd100", "bpfpfb4q40", "bandreject10q15"}) {
    const Cost c = costOf([&] { runCheck({label, ".01", "1000"}); }, repeats);
    std::printf("report %-16s 2000 trials: processor %.3f s, wall %.3f s\n", label, c.processor, c.wall);
  }
  if (slow) std::printf("FAILED: a build costs more than %.2f x the same build the general way\n", kMostBuildRatio);
  return slow ? 1 : 0;
}
