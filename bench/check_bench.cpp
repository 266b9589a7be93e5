// The check tool's benchmark (not a test): processor time of the summary, of one design's
// full report with its tolerance run, and of the engines below them.

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_catalogue.h"
#include "analysis/design_check.h"
#include "analysis/exact_values.h"
#include "analysis/transfer_function.h"
#include "analysis/response_figures.h"
#include "analysis/standard_values.h"
#include "check/check_command.h"

namespace {

double secondsOf(const std::function<void()>& run, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void runCheck(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  quorvel::runCheckCommand(args, out, err);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  const int repeats = argc > 1 ? std::stoi(argv[1]) : 3;
  std::vector<const DesignEntry*> all;
  for (const FamilyTable& t : familyTables()) {
    for (const DesignEntry& e : t.designs) all.push_back(&e);
  }
  double analyse = 0, quick = 0, exact = 0, snap = 0;
  for (const DesignEntry* e : all) {
    const DesignValues v = *designValuesAt(*e, 1, 100, nullptr);
    const DesignCircuit c = buildDesignCircuit(*e, v);
    analyse += secondsOf([&] { analyseDesign(*e, c, 100); }, 1);
    quick += secondsOf([&] { figuresOfTransfer(*e, transferFunctionOf(c, 100), 100); }, 5);
    ExactValues x;
    exact += secondsOf([&] { x = exactValues(*e, v, 100); }, 5);
    snap += secondsOf([&] { snapToSeries(*e, x.values, 100, ESeries::E96); }, 1);
  }
  const double n = static_cast<double>(all.size());
  std::printf("per design, mean over %zu designs:\n", all.size());
  std::printf("  analyseDesign      %8.3f ms\n", 1e3 * analyse / n);
  std::printf("  quickFigures       %8.3f ms\n", 1e3 * quick / n);
  std::printf("  exactValues        %8.3f ms\n", 1e3 * exact / n);
  std::printf("  snap to E96        %8.3f ms\n", 1e3 * snap / n);
  std::printf("summary (no arguments)             %8.3f s\n", secondsOf([] { runCheck({}); }, repeats));
  for (const char* label : {"lpf2bw6", "lpf4chd100", "bpfpfb4q40", "bandreject10q15"}) {
    std::printf("report %-16s 2000 trials  %8.3f s\n", label,
                secondsOf([&] { runCheck({label, ".01", "1000"}); }, repeats));
  }
  return 0;
}
