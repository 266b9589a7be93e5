// quorvel-design's benchmark (not a test): the processor time of a 10th-order design's full
// report (2,000 tolerance builds, op-amp needs, standard values), summed over all its threads
// so that it stands for one core, beside quorvel-check's report of a 4th-order design in the
// same run. Exits with 1 when the design's report takes more than its budget.

#include <cstdio>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "designer/design_command.h"

namespace {

constexpr double kBudgetSeconds = 0.5;

// Processor seconds (every thread's) of one run: the least of `repeats` runs, the one least
// disturbed by whatever else the machine does.
double processorSecondsOf(const std::function<void()>& run, int repeats) {
  double least = 0;
  for (int i = 0; i < repeats; ++i) {
    const std::clock_t start = std::clock();
    run();
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    if (i == 0 || seconds < least) least = seconds;
  }
  return least;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::stoi(argv[1]) : 3;
  const std::vector<std::vector<std::string>> designs = {
      {"lowpass", "--response", "chebyshev", "--ripple", "0.5", "--order", "10", "--f", "1k"},
      {"lowpass", "--response", "butterworth", "--order", "10", "--f", "1k", "--topology", "mfb"},
      {"highpass", "--response", "bessel", "--order", "10", "--f", "1k", "--topology", "equal"},
      // The slowest kinds: a high-pass's ripple, and a gain beyond what equal-component stages
      // give (an amplifier after the last stage).
      {"highpass", "--response", "chebyshev", "--ripple", "3", "--order", "10", "--f", "1k"},
      {"lowpass", "--response", "butterworth", "--order", "10", "--f", "1k", "--gain", "40", "--topology", "equal"},
      // And the widest search of standard values: equal-component stages of high Q, whose
      // capacitors are chosen for the series.
      {"highpass", "--response", "chebyshev", "--ripple", "3", "--order", "10", "--f", "8.2k", "--topology", "equal"},
  };
  const double reference = processorSecondsOf(
      [] {
        std::ostringstream out, err;
        quorvel::runCheckCommand({"lpf4chb36", ".01", "1000"}, out, err);
      },
      repeats);
  std::printf("reference: quorvel-check lpf4chb36 .01 1000 (2000 trials)   %7.3f s\n", reference);
  bool within = true;
  for (const std::vector<std::string>& args : designs) {
    std::string text;
    for (const std::string& a : args) text += " " + a;
    int status = 0;
    const double seconds = processorSecondsOf(
        [&] {
          std::ostringstream out, err;
          status = quorvel::runDesignCommand(args, out, err);
        },
        repeats);
    within = within && seconds <= kBudgetSeconds && status == 0;
    std::printf("quorvel-design%s\n  %7.3f s of processor time, %.2f x the reference, budget %.1f s%s\n", text.c_str(),
                seconds, seconds / reference, kBudgetSeconds, seconds <= kBudgetSeconds ? "" : "  OVER");
  }
  return within ? 0 : 1;
}
