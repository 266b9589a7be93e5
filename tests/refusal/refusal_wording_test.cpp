// One way to refuse: a refusal names its field, and each program writes the field as its own
// name for it, so that a bad value gets the same words in quorvel, quorvel-check and
// quorvel-design.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "check/check_options.h"
#include "designer/design_options.h"
#include "dialogue/program_arguments.h"
#include "refusal/refusal.h"
#include "support/check_run.h"

namespace quorvel {
namespace {

using testing::check;
using testing::CheckRun;
using testing::design;

// The first line of a command's message after "PROGRAM: ".
std::string messageOf(const CheckRun& r, const std::string& program) {
  const std::string first = r.err.substr(0, r.err.find('\n'));
  const std::string prefix = program + ": ";
  return first.rfind(prefix, 0) == 0 ? first.substr(prefix.size()) : "(no message) " + r.err;
}

std::string quorvelMessage(const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  const ProgramArguments read = readProgramArguments(views);
  return read.action == ProgramArguments::Action::Refuse ? read.complaint : "(taken)";
}

TEST(RefusalWording, OneBadValueReadsTheSameInAllThreePrograms) {
  struct Case {
    std::vector<std::string> options;  // as quorvel takes them
    const char* words;                 // every program's message
    const char* checkWords;            // quorvel-check's, where it takes another set of values
  };
  const Case cases[] = {
      {{"--values", "E96", "--cap-series", "E7"}, "--cap-series \"E7\" is not a series (E6, E12, E24, E48, E96 or E192)", nullptr},
      {{"--values", "E96", "--cap-series", "e12"}, "--cap-series \"e12\" is not a series (E6, E12, E24, E48, E96 or E192)", nullptr},
      {{"--values", "E96", "--cap-series", ""}, "--cap-series \"\" is not a series (E6, E12, E24, E48, E96 or E192)", nullptr},
      {{"--values", "E96", "--cap-series", "\x1b[2J"},
       "--cap-series \"\\x1B[2J\" is not a series (E6, E12, E24, E48, E96 or E192)", nullptr},
      {{"--values", "E7"}, "--values \"E7\" is not a value set (exact, E12, E24, E48, E96 or E192)",
       "--values \"E7\" is not a value set (table, exact, E12, E24, E48, E96 or E192)"},
      // The table's own values are a set of quorvel-check's designs only.
      {{"--values", "table"}, "--values \"table\" is not a value set (exact, E12, E24, E48, E96 or E192)", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> checkArgs = c.options;
    checkArgs.insert(checkArgs.end(), {"lpf2bw6", ".01", "1000"});
    std::vector<std::string> designArgs = {"lowpass", "--response", "butterworth", "--order", "4", "--f", "1k"};
    designArgs.insert(designArgs.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(c.words);
    const CheckRun byCheck = check(checkArgs);
    const CheckRun byDesign = design(designArgs);
    EXPECT_EQ(quorvelMessage(c.options), c.words);
    EXPECT_EQ(messageOf(byDesign, "quorvel-design"), c.words);
    EXPECT_EQ(byDesign.status, 2);
    if (c.checkWords && std::string(c.checkWords).empty()) {
      EXPECT_EQ(byCheck.status, 0) << byCheck.err;
    } else {
      EXPECT_EQ(messageOf(byCheck, "quorvel-check"), c.checkWords ? c.checkWords : c.words);
      EXPECT_EQ(byCheck.status, 2);
    }
  }
}

// The same refusal, written by each program: its field as that program names it, the fields
// its reason mentions too, and the text refused quoted so that nothing in it acts on a terminal
// (nor is taken for a mention).
TEST(RefusalWording, EachProgramNamesTheFieldItsOwnWay) {
  const Refusal zeroC = Refusal::ofValue(Field::Capacitor, "0", "is zero");
  EXPECT_EQ(refusalText(zeroC, checkFieldName), "C \"0\" is zero");
  EXPECT_EQ(refusalText(zeroC, designFieldName), "--c \"0\" is zero");

  const Refusal advice = Refusal::of(Field::Gain, "ask for less, or take " + mention(Field::Topology) + " pfb");
  EXPECT_EQ(refusalText(advice, designFieldName), "--gain: ask for less, or take --topology pfb");

  const Refusal together = Refusal::whole(Field::Yield, mention(Field::Yield) + " cannot go with " + mention(Field::Tolerance));
  EXPECT_EQ(refusalText(together, checkFieldName), "--yield cannot go with --tolerance");
  EXPECT_EQ(refusalText(together, designFieldName), refusalText(together, checkFieldName));

  const Refusal typed = Refusal::ofValue(Field::Gbw, "1" + mention(Field::Gain), "is not a number");
  EXPECT_EQ(refusalText(typed, designFieldName), "--gbw \"1\\x1D" + mention(Field::Gain).substr(1) + "\" is not a number");
}

// A refusal from deep in the engine reaches quorvel-design's user with the option it names.
TEST(RefusalWording, TheEngineRefusesInFieldsEachProgramNames) {
  const CheckRun r = design({"lowpass", "--response", "butterworth", "--order", "2", "--f", "1k", "--gain", "0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(messageOf(r, "quorvel-design"), "--gain: a gain must be above 0");
  const CheckRun mask = design({"lowpass", "--response", "bessel", "--stop", "2k", "--attenuation", "40", "--f", "1k"});
  EXPECT_EQ(messageOf(mask, "quorvel-design"),
            "--stop: the order of a Bessel filter is not found from a mask; give it with --order N");
}

}  // namespace
}  // namespace quorvel
