#pragma once
// The JSON writer: the summary, a design's report (its value sets with their realised figures,
// the op-amps, the tolerance percentiles and the sensitivities) or a netlist, each as one
// document. The keys are listed in man/quorvel-check.1.

#include <ostream>
#include <string>
#include <vector>

#include "writers/json_writer.h"
#include "report/design_report.h"
#include "report/netlist_report.h"
#include "report/summary_report.h"

namespace quorvel {

void writeSummaryJson(std::ostream& out, const SummaryReport& summary);
void writeReportJson(std::ostream& out, const DesignReport& report);
void writeNetlistJson(std::ostream& out, const NetlistReport& report, const std::string& netlist);

// The sections a report of any design holds, each written into an open object: "parts" (of a
// set named `name`); a set as one object of "sets" (its name, notes, parts, "realised",
// "errors", "off"); "tolerances"; "sensitivities"; "op_amps".
void writeSetPartsJson(JsonWriter& j, const ValueSetName& name, const std::vector<SetPart>& parts);
void writeSetJson(JsonWriter& j, const SetReport& set);
void writeToleranceJson(JsonWriter& j, const ToleranceSection& tolerances);
void writeSensitivityJson(JsonWriter& j, const SensitivitySection& sensitivities);
void writeOpAmpJson(JsonWriter& j, const OpAmpSection& needs);
// "response" (the set's step response, group delay, headroom and noise: a designed filter's
// JSON names its response type so, and this object under another key); "series_reach" and
// "yield", where a report has them.
void writeResponseJson(JsonWriter& j, const ShapeSection& section, const char* key = "response");
void writeSeriesReachJson(JsonWriter& j, const SeriesSection& reach);
void writeYieldJson(JsonWriter& j, const YieldChoice& yield);

}  // namespace quorvel
