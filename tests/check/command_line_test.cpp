// quorvel-check's command-line conventions: where options may stand, "--", "=", --version and
// --help, and the messages for values it cannot use.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/check_run.h"

namespace quorvel {
namespace {

using testing::check;
using testing::bracketed;
using testing::CheckRun;
using Args = std::vector<std::string>;

constexpr const char* kEnding = "Try 'quorvel-check --help'.\n";

// Each invocation writes exactly what its reference does: the same option anywhere among
// LABEL C F, with its value after "=" or as the next argument, and quantities with units.
TEST(CheckCommandLine, OptionsStandAnywhereAndValuesAnyWay) {
  struct Case {
    Args reference;
    std::vector<Args> same;
  };
  const Case cases[] = {
      {{"--gbw", "1M", "lpf2bw2", "1", "100"},
       {{"lpf2bw2", "1", "100", "--gbw", "1M"},
        {"lpf2bw2", "--gbw=1M", "1", "100"},
        {"lpf2bw2", "1", "--gbw", "1e6", "100"},
        {"lpf2bw2", "1", "100", "--gbw=1MHz"},
        {"--gbw", "1M", "--", "lpf2bw2", "1", "100"}}},
      {{"--spice", "--values", "E96", "lpf2bw6", ".01", "1000"},
       {{"lpf2bw6", "10n", "1k", "--spice", "--values=E96"},
        {"--values", "E96", "lpf2bw6", "10nF", "1kHz", "--spice"},
        {"--spice", "lpf2bw6", ".01u", "1000Hz", "--values", "E96"}}},
      {{"--svg", "--tolerance", "1,5", "hpf2bw2", ".1", "50"},
       {{"hpf2bw2", "--tolerance=1,5", "100n", "50", "--svg"}}},
      {{"--json", "--series", "E24"}, {{"--series=E24", "--json"}}},
      {{"lpf2bw2", "1", "100"}, {{"--", "lpf2bw2", "1", "100"}, {"lpf2bw2", "1u", "100", "--"}}},
      {{"--help"}, {{"-h"}, {"lpf2bw2", "1", "--help"}, {"--plot", "--help", "--seed"}, {"--version", "--help"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(bracketed(c.reference));
    const CheckRun reference = check(c.reference);
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_NE(reference.out, "");
    for (const Args& args : c.same) {
      SCOPED_TRACE(bracketed(args));
      const CheckRun run = check(args);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, reference.out);
      EXPECT_EQ(run.err, "");
    }
  }
}

TEST(CheckCommandLine, VersionIsTheProgramAndTheProjectVersion) {
  const CheckRun run = check({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "quorvel-check 1.5\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(check({"lpf2bw2", "--version", "1", "100"}).out, run.out);
}

// Whole messages: the fault named, the argument quoted, then the one line that points to --help.
TEST(CheckCommandLine, MessagesSayWhatIsWrong) {
  struct Case {
    Args args;
    const char* message;
  };
  const Case cases[] = {
      // Where options and LABEL C F stand.
      {{"lpf2bw2", "1", "100", "--plot"}, "unknown option \"--plot\""},
      {{"-x", "lpf2bw2", "1", "100"}, "unknown option \"-x\""},
      {{"--plot=3"}, "unknown option \"--plot=3\""},
      {{"--", "--json"}, "expected LABEL C F, got 1 argument"},
      {{"lpf2bw2", "1", "100", "--", "--json"}, "expected LABEL C F, got 4 arguments"},
      {{"--spice", "--", "lpf2bw2", "-1", "100"}, "C \"-1\" is negative"},
      {{"lpf2bw2", "1", "100", "--seed"}, "option --seed needs a value"},
      {{"lpf2bw2", "1", "100", "--gbw"}, "option --gbw needs a value"},
      {{"lpf2bw2", "1", "100", "--json", "--json"}, "option --json is given twice"},
      {{"--gbw", "1M", "lpf2bw2", "1", "100", "--gbw=2M"}, "option --gbw is given twice"},
      {{"lpf2bw2", "1", "100", "--svg=yes"}, "option --svg takes no value"},
      {{"--wide", "lpf2bw2", "1", "100"}, "--wide widens the summary, which has no LABEL C F"},
      {{"--wide", "--json"}, "--wide and --json cannot go together: --wide widens the text summary"},
      // Values out of range, too long, or units without a number.
      {{"--tolerance", "1e-308,1", "lpf2bw2", "1", "100"},
       "--tolerance \"1e-308,1\": the resistor tolerance \"1e-308\" is out of range"},
      {{"--tolerance", "1,1e999", "lpf2bw2", "1", "100"},
       "--tolerance \"1,1e999\": the capacitor tolerance \"1e999\" is out of range"},
      {{"--seed", "00000000000000000000000000001", "lpf2bw2", "1", "100"},
       "--seed \"00000000000000000000000000001\" has too many digits (a whole number from 0 to "
       "18446744073709551615)"},
      {{"--gbw", "M", "lpf2bw2", "1", "100"}, "--gbw \"M\" has no digits before its unit letter (a value in hertz above 0)"},
      {{"--gbw", "-k", "lpf2bw2", "1", "100"}, "--gbw \"-k\" has no digits before its unit letter (a value in hertz above 0)"},
      {{"--gbw", "1e308k", "lpf2bw2", "1", "100"}, "--gbw \"1e308k\" is out of range (a value in hertz above 0)"},
      {{"--gbw", "0k", "lpf2bw2", "1", "100"}, "--gbw \"0k\" is zero (a value in hertz above 0)"},
      {{"--swing", "V", "lpf2bw2", "1", "100"}, "--swing \"V\" has no digits before its unit letter (a value in volts peak to peak above 0)"},
      {{"--a0", "1e-400", "lpf2bw2", "1", "100"}, "--a0 \"1e-400\" is out of range (the open-loop gain in dB)"},
      // C and F are read as a reply, where nothing, a lone sign or a lone point is 0.
      {{"lpf2bw2", "", "100"}, "C \"\" is zero (the program would stop with \"Division by zero\")"},
      {{"lpf2bw2", "-", "100"}, "C \"-\" is zero (the program would stop with \"Division by zero\")"},
      {{"lpf2bw2", "1", "."}, "f \".\" is zero (the program would stop with \"Division by zero\")"},
      {{"lpf2bw2", "0n", "100"}, "C \"0n\" is zero (the program would stop with \"Division by zero\")"},
      {{"lpf2bw2", "nF", "100"}, "C \"nF\" has no digits before its unit letter"},
      {{"lpf2bw2", "1", "kHz"}, "f \"kHz\" has no digits before its unit letter"},
      {{"lpf2bw2", "1", "--", "-k"}, "f \"-k\" has no digits before its unit letter"},
      {{"lpf2bw2", "100Hz", "100"}, "C \"100Hz\" is not a number"},
      {{"lpf2bw2", "1", "1kF"}, "f \"1kF\" is not a number"},
      {{"lpf2bw2", "-10n", "100"}, "C \"-10n\" is negative"},
      {{"lpf2bw2", "1e35k", "100"}, "C \"1e35k\" is out of binary32 range (above 3.4E+38)"},
      {{"lpf2bw2", "1", "1e-40p"}, "f \"1e-40p\" is out of binary32 range (it reads as 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(bracketed(c.args));
    const CheckRun run = check(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("quorvel-check: ") + c.message + "\n" + kEnding);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace quorvel
