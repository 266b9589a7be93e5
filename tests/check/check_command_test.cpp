// quorvel-check's command line: its argument errors, its reports against the program's own
// result screens, and the summary's flags against the reference figures.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/reference_figures.h"
#include "check/check_command.h"
#include "writers/design_text.h"
#include "console/console.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "catalogue/design_catalogue.h"
#include "dialogue/band_pass_dialogue.h"
#include "dialogue/band_reject_dialogue.h"
#include "dialogue/high_pass_dialogue.h"
#include "dialogue/low_pass_dialogue.h"
#include "dialogue/program.h"
#include "support/check_run.h"

namespace quorvel {
namespace {

using testing::check;
using testing::CheckRun;

struct ArgumentCase {
  std::vector<std::string> args;
  int status;
  const char* message;  // a part of what goes to the error stream
};

TEST(CheckCommand, RejectsEveryArgumentItCannotUse) {
  const ArgumentCase cases[] = {
      {{"lpf2bwx", "1", "100"}, 2, "unknown design label \"lpf2bwx\""},
      {{"--spice", "LPF2BW2", "1", "100"}, 2, "unknown design label \"LPF2BW2\""},
      {{"lpf2bw2", "0", "100"}, 2, "C \"0\" is zero"},
      {{"lpf2bw2", "1", ".0"}, 2, "f \".0\" is zero"},
      {{"lpf2bw2", "-.01", "100"}, 2, "C \"-.01\" is negative"},
      {{"--spice", "lpf2bw2", "1", "-100"}, 2, "f \"-100\" is negative"},
      {{"lpf2bw2", "abc", "100"}, 2, "C \"abc\" is not a number"},
      {{"lpf2bw2", "1", "100F"}, 2, "f \"100F\" is not a number"},
      {{"lpf2bw2", "1", "nan"}, 2, "f \"nan\" is not a number"},
      {{"lpf2bw2", "1", "1,2"}, 2, "f \"1,2\" is not a number"},
      {{"lpf2bw2", "1E39", "100"}, 2, "C \"1E39\" is out of binary32 range (above"},
      {{"lpf2bw2", "1", "1e-50"}, 2, "f \"1e-50\" is out of binary32 range (it reads as 0)"},
      {{"lpf2bw2", "1e-40", "100"}, 2, "C \"1e-40\" is out of binary32 range (below"},
      {{"lpf2bw2"}, 2, "expected LABEL C F, got 1 argument"},
      {{"--spice", "lpf2bw2", "1"}, 2, "expected LABEL C F after --spice, got 2 arguments"},
      {{"lpf2bw2", "1", "100", "7"}, 2, "expected LABEL C F, got 4 arguments"},
      {{"--nyquist", "lpf2bw2", "1", "100"}, 2, "unknown option \"--nyquist\""},
      // Options of the build report.
      {{"--series", "E6", "lpf2bw2", "1", "100"}, 2, "--series \"E6\" is not a series"},
      {{"--series", "e96", "lpf2bw2", "1", "100"}, 2, "--series \"e96\" is not a series"},
      {{"--series", "auto"}, 2, "--series auto picks the series of one design: it needs LABEL C F"},
      {{"--series", "auto", "--values", "E48", "lpf2bw2", "1", "100"}, 2, "--values E48 and --series auto name different"},
      {{"--max-error", "0", "lpf2bw2", "1", "100"}, 2, "--max-error \"0\" is not a number above 0 and at most 100"},
      {{"--max-error", "101", "lpf2bw2", "1", "100"}, 2, "--max-error \"101\" is not a number above 0"},
      {{"--max-error", "1%", "lpf2bw2", "1", "100"}, 2, "--max-error \"1%\" is not a number"},
      {{"--yield", "0", "lpf2bw2", "1", "100"}, 2, "--yield \"0\" is not a number above 0 and at most 100"},
      {{"--yield", "90", "--tolerance", "1,5", "lpf2bw2", "1", "100"}, 2, "--yield chooses the tolerances"},
      {{"--en", "-1", "lpf2bw2", "1", "100"}, 2, "--en \"-1\" is not a number from 0 to 1000000 (nV"},
      {{"--in", "x", "lpf2bw2", "1", "100"}, 2, "--in \"x\" is not a number from 0 to 1000000 (pA"},
      {{"--fmax", "0", "lpf2bw2", "1", "100"}, 2, "--fmax \"0\" is zero"},
      {{"--values", "best", "lpf2bw2", "1", "100"}, 2, "--values \"best\" is not a value set (table, exact, E12"},
      {{"--tolerance", "-1,5", "lpf2bw2", "1", "100"}, 2, "--tolerance \"-1,5\": the resistor tolerance \"-1\" is negative"},
      {{"--tolerance", "1,51", "lpf2bw2", "1", "100"}, 2, "the capacitor tolerance \"51\" is over 50 %"},
      {{"--tolerance", "50.5,5", "lpf2bw2", "1", "100"}, 2, "the resistor tolerance \"50.5\" is over 50 %"},
      {{"--tolerance", "1,x", "lpf2bw2", "1", "100"}, 2, "the capacitor tolerance \"x\" is not a number"},
      {{"--tolerance", "nan,5", "lpf2bw2", "1", "100"}, 2, "the resistor tolerance \"nan\" is not a number"},
      {{"--tolerance", "1,", "lpf2bw2", "1", "100"}, 2, "the capacitor tolerance \"\" is not a number"},
      {{"--tolerance", "1", "lpf2bw2", "1", "100"}, 2, "--tolerance \"1\" needs two numbers"},
      {{"--trials", "0", "lpf2bw2", "1", "100"}, 2, "--trials \"0\" is not a whole number from 1 to 1000000"},
      {{"--trials", "1000001", "lpf2bw2", "1", "100"}, 2, "--trials \"1000001\" is not a whole number"},
      {{"--trials", "2.5", "lpf2bw2", "1", "100"}, 2, "--trials \"2.5\" is not a whole number"},
      {{"--trials=", "lpf2bw2", "1", "100"}, 2, "--trials \"\" is not a whole number"},
      {{"--seed", "1.5", "lpf2bw2", "1", "100"}, 2, "--seed \"1.5\" is not a whole number"},
      {{"--seed", "-3", "lpf2bw2", "1", "100"}, 2, "--seed \"-3\" is not a whole number"},
      {{"--seed", "18446744073709551616", "lpf2bw2", "1", "100"}, 2, "--seed \"18446744073709551616\" is out of range"},
      {{"--seed"}, 2, "option --seed needs a value"},
      {{"--json", "--json"}, 2, "option --json is given twice"},
      {{"--json=yes"}, 2, "option --json takes no value"},
      {{"--values", "E48", "--series", "E24", "lpf2bw2", "1", "100"}, 2, "--values E48 and --series E24 name different series"},
      {{"--trials", "5"}, 2, "expected LABEL C F after --trials, got 0 arguments"},
      {{"--json", "lpf2bw2", "1"}, 2, "expected LABEL C F, got 2 arguments"},
      {{"--nyquist", "lpf2bw2", "1", "100"}, 2, "unknown option \"--nyquist\""},
      // Options of the op-amp figures and the plots.
      {{"--gbw", "0", "lpf2bw2", "1", "100"}, 2, "--gbw \"0\" is zero"},
      {{"--gbw", "-1e6", "lpf2bw2", "1", "100"}, 2, "--gbw \"-1e6\" is negative"},
      {{"--gbw", "fast", "lpf2bw2", "1", "100"}, 2, "--gbw \"fast\" is not a number"},
      {{"--gbw", "nan", "lpf2bw2", "1", "100"}, 2, "--gbw \"nan\" is not a number"},
      {{"--gbw", "1e999", "lpf2bw2", "1", "100"}, 2, "--gbw \"1e999\" is out of range"},
      {{"--gbw", "10kF", "lpf2bw2", "1", "100"}, 2, "--gbw \"10kF\" is not a number"},
      {{"--gbw"}, 2, "option --gbw needs a value"},
      {{"--swing", "0", "lpf2bw2", "1", "100"}, 2, "--swing \"0\" is zero"},
      {{"--swing", "", "lpf2bw2", "1", "100"}, 2, "--swing \"\" is not a number"},
      {{"--svg", "--spice", "lpf2bw2", "1", "100"}, 2, "--spice and --svg cannot go together"},
      {{"--csv", "--svg", "lpf2bw2", "1", "100"}, 2, "--svg and --csv cannot go together"},
      {{"--svg", "--nyquist", "lpf2bw2", "1", "100"}, 2, "unknown option \"--nyquist\""},
      {{"--svg", "lpf2bw2", "1"}, 2, "expected LABEL C F after --svg, got 2 arguments"},
      {{"--gbw", "1M"}, 2, "expected LABEL C F after --gbw, got 0 arguments"},
      {{"--svg", "--values", "table,E97", "lpf2bw2", "1", "100"}, 2, "--values \"E97\" is not a value set"},
      {{"--csv", "--values", "exact,", "lpf2bw2", "1", "100"}, 2, "--values \"\" is not a value set"},
      {{"--csv", "--values", "E96,table,E96", "lpf2bw2", "1", "100"}, 2, "--values names E96 twice"},
      {{"--values", "table,exact", "lpf2bw2", "1", "100"}, 2, "names several sets, which only --svg and --csv draw"},
      {{"--spice", "--values", "table,exact", "lpf2bw2", "1", "100"}, 2, "which only --svg and --csv draw"},
      {{"--json", "--svg", "lpf2bw2", "1", "100"}, 2, "--svg and --json cannot go together"},
      {{"--a0", "0", "lpf2bw2", "1", "100"}, 2, "--a0 \"0\" is not above 0 dB"},
      {{"--a0", "high", "lpf2bw2", "1", "100"}, 2, "--a0 \"high\" is not a number"},
      // Usable numbers whose design values the program itself cannot hold.
      {{"lpf2bw2", "1e-20", "1e-20"}, 1, "the program stops with \"Overflow\""},
      {{"hpf2bw1", "1e-8", "1e-8"}, 1, "the program stops with \"Overflow\""},
      {{"--spice", "lpf2bw2", "1e30", "1e30"}, 1, "underflow"},
  };
  for (const ArgumentCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += "[" + a + "]";
    SCOPED_TRACE(joined);
    const CheckRun run = check(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// An argument in a message never carries a control byte to the terminal: C0, DEL and C1
// (raw, or in UTF-8) are shown as \xHH; other UTF-8 stays as it is.
TEST(CheckCommand, MessagesShowControlBytesOfTheArgumentsEscaped) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"lpf\x1b[2J", "1", "100"}, "unknown design label \"lpf\\x1B[2J\""},
      {{"--\x07x"}, "unknown option \"--\\x07x\""},
      {{"lpf2bw2", "1\r\n", "100"}, "C \"1\\x0D\\x0A\" is not a number"},
      {{"lpf2bw2", "1", "1\x7f\x9b" "2J"}, "f \"1\\x7F\\x9B2J\" is not a number"},
      {{"lpf2bw2", "\xc2\x9b" "5", "100"}, "C \"\\xC2\\x9B5\" is not a number"},
      {{"lpf2bw2", "1\\x1B", "100"}, "C \"1\\\\x1B\" is not a number"},
      {{"lpf2bw2", "\xc2\xb5" "Fx", "100"}, "C \"\xc2\xb5" "Fx\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CheckRun run = check(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    for (unsigned char b : run.err) {
      EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "control byte " << int{b};
    }
  }
}

TEST(CheckCommand, HelpDescribesTheModesTheErrorsAndTheStatuses) {
  const CheckRun run = check({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* part : {"quorvel-check LABEL C F", "--spice LABEL C F", "ngspice", "UNSTABLE",
                           "OFF > 5 %", "zero, negative, not a number or out of binary32 range",
                           "Exit status"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 80u) << line;
}

// The program's own result screen for a design, reached through its family's dialogue.
std::string resultScreen(Screen (*family)(Program&), const char* keys) {
  VirtualBackend backend;
  Console console(backend);
  Program program(console);
  backend.type(keys);
  try {
    EXPECT_EQ(family(program), Screen::Finish);
  } catch (const RunEnd&) {
    ADD_FAILURE() << "the dialogue ended early";
  }
  return console.screen().text();
}

TEST(CheckCommand, ShowsTheValuesExactlyAsTheResultScreenDoes) {
  struct Case {
    std::vector<std::string> args;
    Screen (*family)(Program&);
    const char* keys;
  };
  const Case cases[] = {
      // 53.85 held in binary32 shows as 53.8; 1.125 as 1.13.
      {{"lpf4cha100", "1", "100"}, runLowPassMenu, "4\n1\n100\n.5\n100\n"},
      {{"lpf2cha2", "1", "100"}, runLowPassMenu, "2\n1\n100\n.5\n2\n"},
      // The open-circuit resistor in exponent form.
      {{"hpf2bw1", ".01", "1000"}, runHighPassMenu, "1\n.01\n1000\n1\n"},
      {{"bpfpfb4q15", ".0047", "2200"}, runBandPassMenu, "2\n.0047\n2200\n4\n15\n"},
      {{"bandreject2q15", ".01", "1000"}, runBandRejectDesign, ".01\n1000\n2\n15\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const CheckRun run = check(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string screen = resultScreen(c.family, c.keys);
    std::istringstream report(run.out);
    std::string line;
    while (std::getline(report, line) && line != "Component values as the result screen shows them:") {}
    int labels = 0;
    while (std::getline(report, line) && !line.empty()) {
      // "  R1   stage 1 input resistor               .55 K": the label, its sign place
      // included, follows the role's padding.
      const std::string label = line.substr(line.rfind("  ") + 1);
      EXPECT_TRUE(label.ends_with(" K") || label.ends_with(" uF")) << line;
      EXPECT_NE(screen.find(label), std::string::npos) << label << " not on\n" << screen;
      ++labels;
    }
    EXPECT_GE(labels, 5);
  }
}

// Every set a report may build, with the longest run heading (trials and seed at their most).
TEST(CheckCommand, EverySetsReportFitsEightyColumns) {
  for (const char* set : {"table", "exact", "E12", "E192"}) {
    SCOPED_TRACE(set);
    const CheckRun run = check({"lpf2bw6", ".01", "1000", "--values", set, "--trials", "10", "--seed",
                                "18446744073709551615", "--tolerance", "0.125,12.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_NE(run.out.find("Tolerances of the " + std::string(set) + " set"), std::string::npos);
  }
}

TEST(CheckCommand, DesignReportFitsEightyColumnsAndPlotsEveryColumn) {
  // Long numbers everywhere (exponent-form values and frequencies), and a notch far narrower
  // than a plot column.
  for (const char* label : {"lpf4chd100", "hpf2bw1", "bpfmfb10q10", "bandreject10q15"}) {
    SCOPED_TRACE(label);
    const CheckRun run = check({label, "1.234567E-07", "3.333333E+07"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    std::string line;
    std::vector<std::string> plot;
    while (std::getline(in, line)) {
      EXPECT_LE(line.size(), 80u) << line;
      const auto bar = line.find(" dB |");
      if (bar != std::string::npos) plot.push_back(line.substr(bar + 5));
    }
    ASSERT_EQ(plot.size(), static_cast<std::size_t>(kPlotRows));
    for (int c = 0; c < kPlotColumns; ++c) {
      int marks = 0;
      for (const std::string& row : plot) marks += static_cast<int>(row.size()) > c && row[static_cast<std::size_t>(c)] != ' ';
      EXPECT_GE(marks, 1) << "column " << c;
    }
    if (std::string(label) == "bandreject10q15") {
      // The notch (-41.5 dB below the gain) reaches 14 rows below the top in the centre column.
      int depth = 0;
      for (const std::string& row : plot) depth += row.size() > 32 && row[32] == '*';
      EXPECT_GE(depth, 14);
    }
  }
}

TEST(CheckCommand, NoTextLineEndsInABlank) {
  // The summary, and reports whose figure lines have no claim (a Chebyshev design's -3 dB
  // frequency, a notch residual, the poles), with op-amps of a GBW, and with an open resistor.
  const std::vector<std::vector<std::string>> runs = {
      {},
      {"lpf4chb36", ".01", "1000"},
      {"--gbw", "1M", "hpf4chb36", ".01", "1000"},
      {"--values", "table", "bandreject6q5", ".0022", "60"},
      {"hpf2bw1", "1", "100"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.empty() ? "the summary" : args.back() + " " + args[args.size() - 3]);
    const CheckRun run = check(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
      EXPECT_TRUE(line.empty() || line.back() != ' ') << "line " << lines + 1 << ": \"" << line << "\"";
    }
    EXPECT_GT(lines, 40);
  }
}

// Every figure line with a claim prints its error the same way, in the table's overview and in
// each value set alike: a sign, three decimals, " %" (a ripple's, judged in dB, " dB").
TEST(CheckCommand, EveryFigureLineGivesItsErrorInOneFormat) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"lpf2bw6", ".01", "1000"}, {"lpf4chb36", ".01", "1000"}, {"bpfpfb4q15", ".01", "1000"},
           {"bandreject6q5", ".01", "1000"}, {"--gbw", "1M", "hpf4chb36", ".01", "1000"}}) {
    SCOPED_TRACE(testing::bracketed(args));
    const CheckRun run = check(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    int errors = 0;
    bool overview = false;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("Realised with ideal op-amps", 0) == 0) overview = true;
      const std::size_t at = line.find(" error ");
      if (line.find(" claimed ") == std::string::npos || at == std::string::npos) continue;
      const std::string error = line.substr(at + 7);
      ++errors;
      const std::string unit = line.rfind("  ripple   ", 0) == 0 ? " dB" : " %";
      EXPECT_TRUE(error.size() >= 8 && (error[0] == '+' || error[0] == '-') &&
                  error.compare(error.size() - unit.size(), unit.size(), unit) == 0 &&
                  error[error.size() - unit.size() - 4] == '.')
          << line;
    }
    EXPECT_TRUE(overview);
    EXPECT_GE(errors, 6);  // the overview's and at least the exact and standard sets'
  }
}

// In 80 columns the flags are UNSTABLE and OFF; the full line spells out OFF > 5 %.
TEST(CheckCommand, SummaryFlagsFollowTheReferenceFigures) {
  const auto reference = readReferenceFigures();
  ASSERT_EQ(reference.size(), 117u);
  for (const auto& [args, offFlag] : {std::pair{std::vector<std::string>{}, " OFF"},
                                      std::pair{std::vector<std::string>{"--wide"}, "OFF > 5 %"}}) {
    SCOPED_TRACE(args.empty() ? "80 columns" : "--wide");
    const CheckRun run = check(args);
    ASSERT_EQ(run.status, 0);
    std::istringstream in(run.out);
    std::string line;
    int lines = 0, unstable = 0;
    while (std::getline(in, line)) {
      const std::string label = line.substr(0, line.find(' '));
      const DesignEntry* entry = designWithLabel(label);
      if (!entry) continue;
      SCOPED_TRACE(line);
      ++lines;
      const ReferenceRow& ref = reference.at(label);
      auto value = [&](const char* column) { return ref.at(column).value_or(NAN); };
      bool off = std::fabs(value("gain") / entry->gain - 1) > 0.05 || std::fabs(value("freq") / 100 - 1) > 0.05;
      if (entry->q) off = off || std::fabs(value("q") / *entry->q - 1) > 0.05;
      if (entry->rippleDb) off = off || std::fabs(value("ripple_db") / *entry->rippleDb - 1) > 0.05;
      EXPECT_EQ(line.find(offFlag) != std::string::npos, off);
      EXPECT_EQ(line.find("UNSTABLE") != std::string::npos, value("stable") == 0);
      unstable += value("stable") == 0;
    }
    EXPECT_EQ(lines, 117);
    EXPECT_EQ(unstable, 14);
    EXPECT_NE(run.out.find("14 UNSTABLE"), std::string::npos);
  }
}

}  // namespace
}  // namespace quorvel
