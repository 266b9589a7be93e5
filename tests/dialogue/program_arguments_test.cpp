// The interactive program's command line: what each argument list does, and the texts of
// --help, --version and the usage line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/program_arguments.h"

namespace quorvel {
namespace {

using Action = ProgramArguments::Action;

TEST(ProgramArguments, EachListRunsPrintsOrIsRefused) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    const char* shownSet;   // Run: the set named, "" for none
    const char* complaint;  // Refuse
    const char* capacitorSeries = "";  // Run: --cap-series, "" for none
  };
  const Case cases[] = {
      {{}, Action::Run, "", ""},
      {{"--values", "E96"}, Action::Run, "E96", ""},
      {{"--values=exact"}, Action::Run, "exact", ""},
      {{"--help"}, Action::Help, "", ""},
      {{"--version"}, Action::Version, "", ""},
      {{"--values", "E96", "--version"}, Action::Version, "", ""},
      // --help, then --version, win wherever they stand, over any refusal.
      {{"--help", "--bogus"}, Action::Help, "", ""},
      {{"--bogus", "--help"}, Action::Help, "", ""},
      {{"--version", "x"}, Action::Version, "", ""},
      {{"x", "--version", "--values"}, Action::Version, "", ""},
      {{"--version", "--help"}, Action::Help, "", ""},
      {{"--values", "E96", "--bogus", "--help"}, Action::Help, "", ""},
      // The value of --values is the next argument, whatever it looks like.
      {{"--values", "--help"}, Action::Refuse, "", "--values \"--help\" is not a value set (exact, E12, E24, E48, E96 or E192)"},
      // Each option at most once; of several refusals the first.
      {{"--values", "E12", "--values=E192"}, Action::Refuse, "", "option --values is given twice"},
      {{"--values", "E96", "--values", "E96"}, Action::Refuse, "", "option --values is given twice"},
      {{"--values", "E7", "--values", "E96"}, Action::Refuse, "", "--values \"E7\" is not a value set (exact, E12, E24, E48, E96 or E192)"},
      {{"--values", "E96", "--bogus", "--values", "E12"}, Action::Refuse, "", "unknown argument '--bogus'"},
      {{"--bogus"}, Action::Refuse, "", "unknown argument '--bogus'"},
      {{"E96"}, Action::Refuse, "", "unknown argument 'E96'"},
      {{"-h"}, Action::Refuse, "", "unknown argument '-h'"},
      {{"--valuesE96"}, Action::Refuse, "", "unknown argument '--valuesE96'"},
      {{"--values"}, Action::Refuse, "", "--values needs a value set: exact|E12|E24|E48|E96|E192"},
      {{"--values", "table"}, Action::Refuse, "", "--values \"table\" is not a value set (exact, E12, E24, E48, E96 or E192)"},
      {{"--values="}, Action::Refuse, "", "--values \"\" is not a value set (exact, E12, E24, E48, E96 or E192)"},
      {{"--values", "e96"}, Action::Refuse, "", "--values \"e96\" is not a value set (exact, E12, E24, E48, E96 or E192)"},
      // Standard capacitors belong to a set shown, before or after --values.
      {{"--values", "E96", "--cap-series", "E12"}, Action::Run, "E96", "", "E12"},
      {{"--cap-series=E6", "--values=exact"}, Action::Run, "exact", "", "E6"},
      {{"--values", "E192", "--cap-series", "E12", "--cap-series=E192"}, Action::Refuse, "",
       "option --cap-series is given twice"},
      {{"--cap-series", "E12", "--help"}, Action::Help, "", ""},
      {{"--cap-series", "E12"}, Action::Refuse, "", "--cap-series needs --values: it chooses the capacitors of the set shown"},
      {{"--values", "E96", "--cap-series"}, Action::Refuse, "",
       "--cap-series needs a capacitor series: E6|E12|E24|E48|E96|E192"},
      {{"--values", "E96", "--cap-series", "E7"}, Action::Refuse, "",
       "--cap-series \"E7\" is not a series (E6, E12, E24, E48, E96 or E192)"},
      {{"--values", "E96", "--cap-series="}, Action::Refuse, "", "--cap-series \"\" is not a series (E6, E12, E24, E48, E96 or E192)"},
      {{"--values", "E96", "--cap-series", "exact"}, Action::Refuse, "",
       "--cap-series \"exact\" is not a series (E6, E12, E24, E48, E96 or E192)"},
      {{"--values", "E6"}, Action::Refuse, "", "--values \"E6\" is not a value set (exact, E12, E24, E48, E96 or E192)"},
      {{"--cap-seriesE12", "--values", "E96"}, Action::Refuse, "", "unknown argument '--cap-seriesE12'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string_view a : c.arguments) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    const ProgramArguments read = readProgramArguments(c.arguments);
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(read.shownSet ? read.shownSet->text() : "", c.shownSet);
    const std::optional<ESeries> capacitors = read.shownSet ? read.shownSet->capacitorSeries() : std::nullopt;
    EXPECT_EQ(capacitors ? seriesName(*capacitors) : "", c.capacitorSeries);
    EXPECT_EQ(read.complaint, c.complaint);
  }
}

TEST(ProgramArguments, TextsNameTheProgramItsVersionAndEveryOption) {
  EXPECT_EQ(versionText(), "quorvel " QUORVEL_VERSION "\n");
  EXPECT_EQ(usageLine(),
            "usage: quorvel [--values exact|E12|E24|E48|E96|E192\n"
            "               [--cap-series E6|E12|E24|E48|E96|E192]] [--help] [--version]\n");
  const std::string help = helpText();
  EXPECT_EQ(help.substr(0, usageLine().size()), usageLine());
  for (const char* option : {"--values SET", "--cap-series S", "--help", "--version", "quorvel-check"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace quorvel
