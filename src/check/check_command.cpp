#include "check/check_command.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "cli/argument_text.h"
#include "check/check_options.h"
#include "check/csv_table.h"
#include "check/design_report.h"
#include "check/report_json.h"
#include "check/spice_netlist.h"
#include "check/svg_plot.h"
#include "check/summary_text.h"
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

}  // namespace

int runCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<CheckOptions> options = parseCheckOptions(args, &why);
  if (!options) return badArguments(err, why);
  if (options->help) {
    out << checkHelpText();
    return static_cast<int>(CheckStatus::Done);
  }
  if (options->version) {
    out << versionLine(kProgram);
    return static_cast<int>(CheckStatus::Done);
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
    return static_cast<int>(CheckStatus::Done);
  }
  const bool spice = options->spice;
  if (positional.size() != 3) {
    const std::string after = spice ? " after --spice"
                              : options->reportOnly ? " after " + options->firstReportOption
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
  const std::optional<float> c = readPositiveReply(positional[1], kMicrofarads, &why);
  if (!c) return badArguments(err, "C \"" + shown(positional[1]) + "\" " + why);
  const std::optional<float> f = readPositiveReply(positional[2], kHertz, &why);
  if (!f) return badArguments(err, "f \"" + shown(positional[2]) + "\" " + why);

  const std::optional<DesignPoint> point = designPointAt(*design, *c, *f, &why);
  if (!point) {
    err << "quorvel-check: " << positional[0] << ": " << why << "\n";
    return static_cast<int>(CheckStatus::NotAnalysable);
  }
  ReportRequest request;
  request.point = *point;
  request.series = options->reportSeries();
  request.snapTable = options->values && options->values->kind == ValueSetName::Kind::Table;
  request.buildSet = options->values;
  request.run = options->tolerances;
  request.autoSeries = options->autoSeries;
  request.maxError = options->maxError;
  request.capacitorSeries = options->capacitorSeries;
  request.yield = options->yield;
  request.swingVpp = options->swingVpp;
  request.fmaxHz = options->fmaxHz;
  request.opAmpNoise = options->opAmpNoise;
  request.rejectionDb = options->rejectionDb;
  request.noiseBand = options->noiseBand;
  const bool passBand = design->family == Family::LowPass || design->family == Family::HighPass;
  if ((options->passRippleDb || options->stopHz) && !passBand) {
    return badArguments(err, std::string(options->passRippleDb ? "--pass-ripple" : "--stop") +
                                 " is for low-pass and high-pass designs; " + positional[0] + " is neither");
  }
  if (options->rejectionDb && design->family != Family::BandReject) {
    return badArguments(err, "--rejection is for band-reject designs; " + std::string(positional[0]) + " is not one");
  }
  if (options->stopHz && (design->family == Family::LowPass ? !(*options->stopHz > *f) : !(*options->stopHz < *f))) {
    return badArguments(err, "--stop: a " + std::string(design->family == Family::LowPass ? "low-pass" : "high-pass") +
                                 "'s stop band lies " + (design->family == Family::LowPass ? "above" : "below") + " F");
  }
  if (options->passRippleDb || options->stopHz) {
    // Without --pass-ripple the pass band is held as the design claims it: within its ripple,
    // else within 3 dB.
    const double ap = options->passRippleDb.value_or(design->rippleDb ? static_cast<double>(*design->rippleDb) : 3.0);
    request.mask = FilterMask{*f, ap, options->stopHz, options->attenuationDb.value_or(0)};
  }
  request.gbwHz = options->gbwHz;
  request.openLoopGain = options->openLoopGain;
  if (!options->plotSets.empty()) request.plotSets = options->plotSets;
  request.envelope = options->toleranceGiven;
  if (options->panels) request.panels = *options->panels;
  request.netlistSet = options->values.value_or(ValueSetName{ValueSetName::Kind::Table});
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
  return static_cast<int>(CheckStatus::Done);
}

}  // namespace quorvel
