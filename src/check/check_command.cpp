#include "check/check_command.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "refusal/argument_text.h"
#include "check/check_options.h"
#include "writers/csv_table.h"
#include "writers/design_text.h"
#include "writers/report_json.h"
#include "writers/spice_netlist.h"
#include "writers/svg_plot.h"
#include "writers/summary_text.h"
#include "cli/program_text.h"
#include "cli/quantity.h"
#include "cli/reply_quantity.h"
#include "report/design_report.h"
#include "report/netlist_report.h"
#include "report/plot_report.h"
#include "report/summary_report.h"

namespace quorvel {

namespace {

constexpr const char* kProgram = "quorvel-check";

int badArguments(std::ostream& err, const std::string& message) { return refuseArguments(err, kProgram, message); }

int refused(std::ostream& err, const Refusal& refusal) {
  return badArguments(err, refusalText(refusal, checkFieldName));
}

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Result<CheckOptions> parsed = parseCheckOptions(args);
  if (!parsed.ok()) return refused(err, parsed.refusal());
  const CheckOptions* options = &parsed.value();
  if (options->help) {
    out << checkHelpText();
    return statusCode(ExitStatus::Done);
  }
  if (options->version) {
    out << versionLine(kProgram);
    return statusCode(ExitStatus::Done);
  }
  const std::vector<std::string>& positional = options->positional;
  // Everything is written to `text` first, so that nothing is half printed.
  std::ostringstream text;
  if (positional.empty() && !options->reportOnly && options->autoSeries) {
    return badArguments(err, "--series auto picks the series of one design: it needs LABEL C F");
  }
  if (positional.empty() && !options->reportOnly) {
    const SummaryReport summary = summaryReport(options->reportSeries());
    if (options->json) {
      writeSummaryJson(text, summary);
    } else {
      (options->wide ? writeSummary : writeNarrowSummary)(text, summary);
    }
    out << text.str();
    return statusCode(ExitStatus::Done);
  }
  const bool spice = options->spice;
  if (positional.size() != 3) {
    const std::string after = spice ? " after --spice"
                              : options->reportOnly ? " after " + checkFieldName(options->firstReportOption)
                                                    : "";
    return badArguments(err, "expected LABEL C F" + after + ", got " + std::to_string(positional.size()) +
                                 " argument" + (positional.size() == 1 ? "" : "s"));
  }
  if (options->wide) return badArguments(err, "--wide widens the summary, which has no LABEL C F");
  const DesignEntry* design = designLabelled(positional[0]);
  if (!design) {
    return badArguments(err, "unknown design label \"" + shown(positional[0]) +
                                 "\" (quorvel-check with no arguments lists them all)");
  }
  const Result<float> c = readPositiveReply(positional[1], kMicrofarads);
  if (!c.ok()) return refused(err, c.refusal().about(Field::Capacitor));
  const Result<float> f = readPositiveReply(positional[2], kHertz);
  if (!f.ok()) return refused(err, f.refusal().about(Field::Frequency));

  if (const std::optional<Refusal> refusal = refuseForDesign(*options, *design, f.value())) return refused(err, *refusal);
  const Result<DesignPoint> point = designPointAt(*design, c.value(), f.value());
  if (!point.ok()) {
    err << "quorvel-check: " << positional[0] << ": " << point.refusal().reason << "\n";
    return statusCode(ExitStatus::Failed);
  }
  const ReportRequest request = checkReportRequest(*options, point.value());
  if (options->svg || options->csv) {
    const ResponsePlot plot = plotReport(request);
    text << (options->svg ? svgPlot(plot) : csvTable(plot));
  } else if (spice) {
    const NetlistReport netlist = netlistReport(request);
    if (options->json) {
      writeNetlistJson(text, netlist, spiceNetlist(netlist));
    } else {
      text << spiceNetlist(netlist);
    }
  } else {
    const DesignReport report = designReport(request);
    if (options->json) {
      writeReportJson(text, report);
    } else {
      writeTextReport(text, report);
    }
  }
  out << text.str();
  return statusCode(ExitStatus::Done);
}

}  // namespace quorvel
