// The report's op-amp section: its text and its JSON hold the same needs, and with a GBW given
// the finite figures beside the ideal ones are the nodal analysis with those op-amps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "analysis/opamp_needs.h"
#include "analysis/response_figures.h"
#include "analysis/value_sets.h"
#include "report/report_text.h"
#include "check/check_command.h"
#include "catalogue/design_catalogue.h"
#include "support/json_reader.h"

namespace quorvel {
namespace {

std::string run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(runCheckCommand(args, out, err), 0) << err.str();
  return out.str();
}

// The words of the report's line that starts with `start`.
std::vector<std::string> lineWords(const std::string& report, const std::string& start) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(start, 0) == 0) {
      std::vector<std::string> words;
      std::istringstream w(line);
      for (std::string word; w >> word;) words.push_back(word);
      return words;
    }
  }
  ADD_FAILURE() << "no line " << start;
  return {};
}

TEST(OpAmpReport, TextAndJsonGiveTheSameNeeds) {
  const std::vector<std::string> design{"bpfpfb4q15", ".01", "1000"};
  std::vector<std::string> textArgs{"--swing", "4"}, jsonArgs{"--json", "--swing", "4"};
  textArgs.insert(textArgs.end(), design.begin(), design.end());
  jsonArgs.insert(jsonArgs.end(), design.begin(), design.end());
  const std::string text = run(textArgs);
  const JsonValue json = JsonReader::parse(run(jsonArgs));
  const JsonValue& needs = json["op_amps"];
  EXPECT_EQ(needs["swing_vpp"].number, 4);
  ASSERT_EQ(needs["amplifiers"].items.size(), 2u);
  for (const JsonValue& a : needs["amplifiers"].items) {
    const std::vector<std::string> w = lineWords(text, "  " + a["name"].text + " ");
    ASSERT_GE(w.size(), 6u);
    EXPECT_EQ(w[1], a["output"].text);
    EXPECT_EQ(w[2] + " " + w[3], hertzText(a["least_gbw_hz"].number));
    EXPECT_EQ(w[4] + " " + w[5], significant(a["slew_v_per_s"].number * 1e-6, 3) + " V/us");
  }
  const std::vector<std::string> all = lineWords(text, "  all alike");
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all[2] + " " + all[3], hertzText(needs["all_alike_gbw_hz"].number));
  // The search's answer for the set the report says to build, straight from the analysis.
  EXPECT_EQ(needs["set"].text, "E96");
  EXPECT_NE(text.find("Op-amps of the E96 set"), std::string::npos);
  const DesignEntry& entry = *designWithLabel("bpfpfb4q15");
  const DesignValues table = *designValuesAt(entry, .01f, 1000);
  const DesignValues e96 = valueSet(entry, table, 1000, *valueSetNamed("E96")).values;
  EXPECT_NEAR(needs["all_alike_gbw_hz"].number / *commonLeastGbw(entry, e96, 1000), 1, 1e-9);
}

TEST(OpAmpReport, SummaryGbwColumnAndJsonAgree) {
  const std::string text = run({"--wide"});
  const JsonValue json = JsonReader::parse(run({"--json"}));
  int checked = 0, none = 0;
  for (const JsonValue& row : json["designs"].items) {
    const std::string label = row["label"].text;
    SCOPED_TRACE(label);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && line.rfind(label + " ", 0) != 0) {}
    ASSERT_FALSE(line.empty());
    const JsonValue& gbw = row["least_gbw_hz"];
    if (gbw.type == JsonValue::Type::Null) {
      ++none;
      EXPECT_NE(line.find("UNSTABLE"), std::string::npos);  // only unstable designs have none
      continue;
    }
    EXPECT_NE(line.find(" " + hertzText(gbw.number)), std::string::npos) << line;
    ++checked;
  }
  EXPECT_EQ(none, 14);
  EXPECT_EQ(checked, 117 - 14);
}

TEST(OpAmpReport, FiniteFiguresStandBesideTheIdealOnes) {
  const std::string text = run({"--gbw", "300k", "lpf4chb36", ".01", "1000"});
  const DesignEntry& entry = *designWithLabel("lpf4chb36");
  // The figures are those of the set to build, by default the E96 one.
  const DesignValues table = *designValuesAt(entry, .01f, 1000);
  const DesignCircuit ideal = buildDesignCircuit(entry, valueSet(entry, table, 1000, *valueSetNamed("E96")).values);
  const DesignFigures i = analyseDesign(entry, ideal, 1000);
  const DesignFigures f = analyseDesign(
      entry, withOpAmpModels(ideal, {SinglePoleOpAmp{300e3}, SinglePoleOpAmp{300e3}}), 1000);
  struct Row {
    const char* name;
    double ideal, finite;
  };
  const std::string after = text.substr(text.find("Realised with op-amps of GBW 300 kHz"));
  for (const Row& r : {Row{"gain", i.gain, f.gain}, Row{"ripple edge", i.frequencyHz, f.frequencyHz},
                       Row{"ripple", *i.rippleDb, *f.rippleDb}, Row{"stage 2 Q", i.poles[1].q, f.poles[1].q}}) {
    SCOPED_TRACE(r.name);
    // "  ripple edge       1003.72 Hz      974.535 Hz      -2.907 %": the name in 18 columns.
    std::string start = std::string("  ") + r.name;
    start.resize(20, ' ');
    std::vector<std::string> w = lineWords(after, start);
    ASSERT_FALSE(w.empty());
    const std::string name = r.name;
    w.erase(w.begin(), w.begin() + std::count(name.begin(), name.end(), ' ') + 1);  // the name's words
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[0], significant(r.ideal, 6));
    const bool unit = w[1] == "Hz" || w[1] == "dB";
    ASSERT_GE(w.size(), unit ? 3u : 2u);
    EXPECT_EQ(w[unit ? 2 : 1], significant(r.finite, 6));
  }
  EXPECT_GT(std::fabs(f.frequencyHz / i.frequencyHz - 1), 0.01);  // the op-amps matter here
}

// With A0 = 40 dB the non-inverting gain K of lpf2bw10 falls to A0 / (1 + A0 / K) at any
// GBW, by 9 %: no GBW keeps the gain within 1 %, and the report says why.
TEST(OpAmpReport, OpenLoopGainAloneCanRuleEveryGbwOut) {
  const std::string text = run({"--a0", "40", "--gbw", "1G", "lpf2bw10", "1", "100"});
  EXPECT_NE(text.find("Op-amps of the E96 set (single-pole model, A0 40 dB)"), std::string::npos);
  EXPECT_NE(text.find("all alike          none: A0 alone moves a figure by more than 1 %"), std::string::npos);
  const std::vector<std::string> gain = lineWords(text.substr(text.find("Realised with op-amps of GBW 1 GHz (A0 40 dB)")), "  gain ");
  ASSERT_GE(gain.size(), 3u);
  const double k = std::stod(gain[1]);
  EXPECT_NEAR(std::stod(gain[2]) / (100 / (1 + 100 / k)), 1, 1e-5);
}

}  // namespace
}  // namespace quorvel
