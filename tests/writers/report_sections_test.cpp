// The writers format whatever sections a report holds: a report without its optional sections
// (op-amps, tolerances, sensitivities, response) is written without them, in text and JSON,
// and the sections it keeps read as in the whole report.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "writers/design_text.h"
#include "writers/report_json.h"
#include "report/design_report.h"
#include "support/json_reader.h"

namespace quorvel {
namespace {

std::string wholeJsonOf(const DesignReport& report) {
  std::ostringstream json;
  writeReportJson(json, report);
  return json.str();
}

TEST(ReportSections, WritersLeaveOutTheSectionsAReportDoesNotHold) {
  ReportRequest request;
  request.point = *designPointAt(*designLabelled("lpf4chb36"), .01f, 1000);
  request.run.trials = 50;
  const DesignReport whole = designReport(request);
  DesignReport bare = whole;
  bare.opAmps.reset();
  bare.tolerances.reset();
  bare.sensitivities.reset();
  bare.response.reset();
  bare.shape.reset();

  std::ostringstream wholeText, bareText, bareJson;
  writeTextReport(wholeText, whole);
  writeTextReport(bareText, bare);
  writeReportJson(bareJson, bare);
  struct Section {
    const char* text;
    const char* key;
  };
  for (const Section& s : {Section{"Op-amps of the", "op_amps"}, Section{"Tolerances of the", "tolerances"},
                           Section{"Sensitivities of the", "sensitivities"},
                           Section{"Magnitude response", nullptr}, Section{"\nResponse of the", "response"}}) {
    SCOPED_TRACE(s.text);
    EXPECT_NE(wholeText.str().find(s.text), std::string::npos);
    EXPECT_EQ(bareText.str().find(s.text), std::string::npos);
    if (s.key) {
      EXPECT_FALSE(JsonReader::parse(bareJson.str()).has(s.key));
    }
  }
  // What is left is the whole report's text up to its response, then its value sets.
  const std::string full = wholeText.str(), left = bareText.str();
  const std::size_t response = full.find("\nMagnitude response");
  ASSERT_NE(response, std::string::npos);
  EXPECT_EQ(left.substr(0, response), full.substr(0, response));
  const std::size_t exact = full.find("\nExact values");
  ASSERT_NE(exact, std::string::npos);
  EXPECT_EQ(left.substr(response), full.substr(exact, full.find("\nOp-amps of the") - exact));

  // The series' reach and the capacitors' notes go with their sections, the value sets stay.
  DesignReport plain = whole;
  plain.series.reset();
  plain.capacitors.reset();
  std::ostringstream plainText, plainJson;
  writeTextReport(plainText, plain);
  writeReportJson(plainJson, plain);
  for (const Section& s : {Section{"coarsest series within", "series_reach"},
                           Section{"A capacitor is no E12 value", "capacitor_notes"}}) {
    SCOPED_TRACE(s.text);
    EXPECT_NE(full.find(s.text), std::string::npos);
    EXPECT_EQ(plainText.str().find(s.text), std::string::npos);
    EXPECT_TRUE(JsonReader::parse(wholeJsonOf(whole)).has(s.key));
    EXPECT_FALSE(JsonReader::parse(plainJson.str()).has(s.key));
  }
  EXPECT_NE(plainText.str().find("\nStandard values in E96"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
