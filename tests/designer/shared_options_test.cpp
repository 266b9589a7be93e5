// The options quorvel-design takes from quorvel-check: each refused in the same words, and each
// changing the design's report as it changes check's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/check_run.h"
#include "support/json_reader.h"

namespace quorvel {
namespace {

using testing::bracketed;
using testing::check;
using testing::CheckRun;
using testing::design;

const std::vector<std::string> kCheckDesign = {"lpf2bw6", ".01", "1000"};
const std::vector<std::string> kDesign = {"lowpass", "--response", "butterworth", "--order", "4", "--f", "1k"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The message after the program's name: "quorvel-check: --yield ..." and "quorvel-design: --yield
// ..." say the same.
std::string messageOf(const CheckRun& r, const std::string& program) {
  const std::string first = r.err.substr(0, r.err.find('\n'));
  const std::string prefix = program + ": ";
  return first.rfind(prefix, 0) == 0 ? first.substr(prefix.size()) : "(no message) " + r.err;
}

TEST(SharedOptions, RefusedAsQuorvelCheckRefusesThem) {
  struct Case {
    std::vector<std::string> options;
    const char* message;  // the start of both programs' message
  };
  const Case cases[] = {
      {{"--series", "E7"}, "--series \"E7\" is not a series (E12, E24, E48, E96, E192 or auto)"},
      {{"--max-error", "0"}, "--max-error \"0\" is not a number above 0 and at most 100 (per cent)"},
      {{"--max-error", "100.5"}, "--max-error \"100.5\" is not a number above 0"},
      {{"--max-error", "1%"}, "--max-error \"1%\" is not a number"},
      {{"--yield", "0"}, "--yield \"0\" is not a number above 0 and at most 100 (per cent of builds)"},
      {{"--yield", "abc"}, "--yield \"abc\" is not a number"},
      {{"--yield", "90", "--tolerance", "1,5"}, "--yield chooses the tolerances: it cannot go with --tolerance"},
      {{"--series", "auto", "--values", "E48"}, "--values E48 and --series auto name different series"},
      {{"--values", "E48", "--series", "E24"}, "--values E48 and --series E24 name different series"},
      {{"--values", "exact,E96"}, "--values names several sets, which only --svg and --csv draw"},
      {{"--plot", "step"}, "--plot chooses the panels of --svg and --csv"},
      {{"--svg", "--json"}, "--svg and --json cannot go together: each writes the whole output"},
      {{"--gbw", "0k"}, "--gbw \"0k\" is zero (a value in hertz above 0)"},
      {{"--tolerance", "1,x"}, "--tolerance \"1,x\": the capacitor tolerance \"x\" is not a number"},
      {{"--seed", "1e3"}, "--seed \"1e3\" is not a whole number (a whole number from 0 to 18446744073709551615)"},
      {{"--a0", "400"}, "--a0 \"400\" is not above 0 dB and at most 300 dB"},
      {{"--fmax", "0"}, "--fmax \"0\" is zero"},
      {{"--fmax", "-3k"}, "--fmax \"-3k\" is negative"},
      {{"--fmax", "fast"}, "--fmax \"fast\" is not a number"},
      {{"--en", "-1"}, "--en \"-1\" is not a number from 0 to 1000000 (nV per root hertz)"},
      {{"--en", "1e7"}, "--en \"1e7\" is not a number from 0 to 1000000"},
      {{"--in", "x"}, "--in \"x\" is not a number from 0 to 1000000 (pA per root hertz)"},
  };
  for (const Case& c : cases) {
    const CheckRun byCheck = check(with(c.options, kCheckDesign));
    const CheckRun byDesign = design(with(kDesign, c.options));
    SCOPED_TRACE(bracketed(c.options));
    EXPECT_EQ(byCheck.status, 2);
    EXPECT_EQ(byDesign.status, 2);
    EXPECT_EQ(messageOf(byCheck, "quorvel-check").rfind(c.message, 0), 0u) << byCheck.err;
    EXPECT_EQ(messageOf(byDesign, "quorvel-design"), messageOf(byCheck, "quorvel-check"));
    EXPECT_TRUE(byDesign.out.empty());
  }
}

TEST(SharedOptions, ReadOnceWhereverTheyStand) {
  const std::vector<std::string> options = {"--fmax=2.5kHz", "--max-error", "0.5", "--yield=80", "--trials", "200"};
  const CheckRun before = design(with(options, kDesign));
  const CheckRun after = design(with(kDesign, options));
  ASSERT_EQ(before.status, 0) << before.err;
  EXPECT_EQ(before.out, after.out);
  const CheckRun twice = design(with(kDesign, {"--yield", "80", "--yield", "90"}));
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("--yield"), std::string::npos) << twice.err;
}

// --fmax bounds the signals of the slew rates: the bound is the one given and, within the pass
// band of these 1 kHz low-passes, the rates grow with it, in both programs.
TEST(SharedOptions, FmaxSetsTheSlewRatesBound) {
  for (const auto& program : {std::pair{"check", with({"--json"}, kCheckDesign)},
                              std::pair{"design", with(kDesign, {"--json"})}}) {
    const std::string name = program.first;
    const std::vector<std::string>& args = program.second;
    SCOPED_TRACE(name);
    auto run = [&](const std::string& fmax) {
      const CheckRun r = (name == "check" ? check : design)(with(args, {"--fmax", fmax}));
      EXPECT_EQ(r.status, 0) << r.err;
      return JsonReader::parse(r.out)["op_amps"];
    };
    const JsonValue low = run("200"), high = run("600Hz");
    EXPECT_EQ(low["slew_bound_hz"].number, 200);
    EXPECT_EQ(high["slew_bound_hz"].number, 600);
    ASSERT_FALSE(low["amplifiers"].items.empty());
    for (std::size_t k = 0; k < low["amplifiers"].items.size(); ++k) {
      EXPECT_GT(high["amplifiers"][k]["slew_v_per_s"].number, low["amplifiers"][k]["slew_v_per_s"].number);
    }
  }
  const CheckRun text = design(with(kDesign, {"--fmax", "4k"}));
  EXPECT_NE(text.out.find("output at signals up to 4 kHz (--fmax):"), std::string::npos) << text.out;
}

// --en and --in are the op-amps' noise: the output noise rises with either, in both programs,
// and the report names the densities given.
TEST(SharedOptions, OpAmpNoiseRaisesTheOutputNoise) {
  for (const auto& program : {std::pair{"check", with({"--json"}, kCheckDesign)},
                              std::pair{"design", with(kDesign, {"--json", "--trials", "20"})}}) {
    const std::string name = program.first;
    const std::vector<std::string>& args = program.second;
    SCOPED_TRACE(name);
    auto noise = [&](const std::vector<std::string>& more) {
      const CheckRun r = (name == "check" ? check : design)(with(args, more));
      EXPECT_EQ(r.status, 0) << r.err;
      // The design's "response" is its response type (butterworth): the set's is "set_response".
      return JsonReader::parse(r.out)[name == "check" ? "response" : "set_response"]["noise"];
    };
    const JsonValue usual = noise({}), moreEn = noise({"--en", "40"}), moreIn = noise({"--in", "200"});
    const JsonValue none = noise({"--en", "0", "--in", "0"});
    EXPECT_EQ(usual["en"].number, 10e-9);
    EXPECT_EQ(moreEn["en"].number, 40e-9);
    EXPECT_EQ(moreIn["in"].number, 200e-12);
    EXPECT_GT(moreEn["rms_volts"].number, usual["rms_volts"].number);
    EXPECT_GT(moreIn["rms_volts"].number, usual["rms_volts"].number);
    EXPECT_LT(none["rms_volts"].number, usual["rms_volts"].number);  // the resistors' alone
    EXPECT_GT(none["rms_volts"].number, 0);
  }
  const CheckRun text = design(with(kDesign, {"--en", "40", "--trials", "20"}));
  EXPECT_NE(text.out.find("op-amps 40 nV/rtHz and 1 pA/rtHz\n  (--en NV, --in PA)"), std::string::npos) << text.out;
}

// --yield chooses the cheapest pair of tolerances whose run meets it, and the tolerance run then
// uses that pair; a yield no pair meets leaves the run's own.
TEST(SharedOptions, YieldChoosesTheTolerancesTheRunUses) {
  const CheckRun r = design(with(kDesign, {"--yield", "90", "--trials", "300", "--json"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const JsonValue j = JsonReader::parse(r.out);
  const JsonValue& y = j["yield"];
  EXPECT_EQ(y["target"].number, 0.9);
  ASSERT_TRUE(y["chosen"].has("resistor_tolerance"));
  const JsonValue& last = y["tried"].items.back();
  EXPECT_EQ(last["verdict"].text, "meets");
  EXPECT_GE(last["low"].number, 0.9);
  for (std::size_t i = 0; i + 1 < y["tried"].items.size(); ++i) EXPECT_NE(y["tried"][i]["verdict"].text, "meets");
  EXPECT_EQ(j["tolerances"]["resistor_tolerance"].number, y["chosen"]["resistor_tolerance"].number);
  EXPECT_EQ(j["tolerances"]["capacitor_tolerance"].number, y["chosen"]["capacitor_tolerance"].number);
  // The run's share within 2 % on every figure is the chosen pair's: the same builds, as many
  // as decided it.
  EXPECT_GE(last["builds"].number, 300);
  EXPECT_EQ(j["tolerances"]["trials"].number, last["builds"].number);
  EXPECT_NEAR(j["tolerances"]["all_within_2_percent"].number / last["builds"].number, last["yield"].number, 1e-6);

  const CheckRun text = design(with(kDesign, {"--yield", "90", "--trials", "300"}));
  EXPECT_NE(text.out.find("Tolerances to buy for the E96 set: the cheapest pair that puts 90 %\nof builds within 2 %"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("<- buy these"), std::string::npos);
}

// --series auto takes the coarsest series whose best set is within --max-error; the report
// names it and every series' worst error, as check's does.
TEST(SharedOptions, SeriesAutoTakesTheCoarsestSeriesWithinTheLimit) {
  for (const char* limit : {"0.5", "0.05", "0.001"}) {
    SCOPED_TRACE(limit);
    const CheckRun r = design(with(kDesign, {"--series", "auto", "--max-error", limit, "--trials", "50", "--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const JsonValue j = JsonReader::parse(r.out);
    const JsonValue& reach = j["series_reach"];
    EXPECT_TRUE(reach["auto"].boolean);
    const double maxError = std::stod(limit) / 100;
    EXPECT_EQ(reach["max_error"].number, maxError);
    std::string coarsest;
    for (const char* series : {"E12", "E24", "E48", "E96", "E192"}) {
      if (coarsest.empty() && reach["worst_errors"][series].number <= maxError) coarsest = series;
    }
    const std::string built = coarsest.empty() ? "E192" : coarsest;  // none within: the finest
    EXPECT_EQ(coarsest.empty() ? "" : reach["coarsest"].text, coarsest);
    EXPECT_EQ(j["sets"][1]["name"].text, built);
    EXPECT_EQ(j["tolerances"]["set"].text, built);
    EXPECT_EQ(j["sets"][1]["errors"]["worst"].number, reach["worst_errors"][built].number);
  }
  // The netlist is of the series chosen, as the report's standard set.
  const JsonValue chosen =
      JsonReader::parse(design(with(kDesign, {"--series", "auto", "--max-error", "0.5", "--json"})).out)["sets"][1];
  const CheckRun netlist = design(with(kDesign, {"--series", "auto", "--max-error", "0.5", "--spice"}));
  EXPECT_NE(netlist.out.find("* Values: the " + chosen["name"].text + " set;"), std::string::npos) << netlist.out;
  const CheckRun text = design(with(kDesign, {"--series", "auto", "--max-error", "0.5", "--trials", "50"}));
  EXPECT_NE(text.out.find(", the coarsest series within 0.5 %"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n  coarsest series within 0.5 %: "), std::string::npos) << text.out;
  // --max-error alone names the coarsest series and keeps the standard set's.
  const CheckRun named = design(with(kDesign, {"--max-error", "0.5", "--series", "E24", "--trials", "50"}));
  EXPECT_NE(named.out.find("Standard values in E24 (of the members"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("\n  coarsest series within 0.5 %: "), std::string::npos) << named.out;
}

}  // namespace
}  // namespace quorvel
