#include "designer/design_command.h"

#include <sstream>

#include "check/csv_table.h"
#include "check/design_report.h"
#include "check/report_json.h"
#include "check/spice_netlist.h"
#include "check/svg_plot.h"
#include "cli/program_text.h"
#include "designer/design_options.h"
#include "report/design_report.h"
#include "report/netlist_report.h"
#include "report/plot_report.h"

namespace quorvel {

namespace {

int badArguments(std::ostream& err, const std::string& message) {
  return refuseArguments(err, "quorvel-design", message);
}

}  // namespace

ReportRequest designReportRequest(const FilterDesign& design, const DesignOptions& options) {
  ReportRequest r;
  r.designed = design;
  r.everySeries = options.reachAsked();
  r.series = options.series;
  r.autoSeries = options.autoSeries;
  r.maxError = options.maxError;
  r.yield = options.yield;
  if (!options.sets.empty()) r.buildSet = options.sets.front();
  r.run = options.tolerances;
  r.swingVpp = options.swingVpp;
  r.fmaxHz = options.fmaxHz;
  r.opAmpNoise = options.opAmpNoise;
  r.gbwHz = options.gbwHz;
  r.openLoopGain = options.openLoopGain;
  r.plotSets = options.sets.empty() ? std::vector<ValueSetName>{ValueSetName{ValueSetName::Kind::Exact}} : options.sets;
  r.envelope = options.toleranceGiven;
  r.panels = options.panels;
  r.netlistSet.reset();  // the set to build
  return r;
}

int runDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string why;
  const std::optional<DesignOptions> options = parseDesignOptions(args, &why);
  if (!options) return badArguments(err, why);
  if (options->help) {
    out << designHelpText();
    return static_cast<int>(DesignStatus::Done);
  }
  if (options->version) {
    out << versionLine("quorvel-design");
    return static_cast<int>(DesignStatus::Done);
  }
  // The capacitors are chosen for the resistors' series the report gives.
  FilterRequest asked = options->asked;
  asked.buildSeries = options->series;
  const Designed<FilterDesign> designed = designFilter(asked);
  if (!designed.ok()) return badArguments(err, designed.refusal().message);
  const ReportRequest request = designReportRequest(designed.value(), *options);
  // Everything is written to `text` first, so that nothing is half printed.
  std::ostringstream text;
  switch (options->output) {
    case DesignOutput::Svg:
    case DesignOutput::Csv: {
      const ResponsePlot plot = plotReport(request);
      text << (options->output == DesignOutput::Svg ? svgPlot(plot) : csvTable(plot));
      break;
    }
    case DesignOutput::Spice:
    case DesignOutput::SpiceJson: {
      const NetlistReport netlist = netlistReport(request);
      if (options->output == DesignOutput::Spice) {
        text << spiceNetlist(netlist);
      } else {
        writeNetlistJson(text, netlist, spiceNetlist(netlist));
      }
      break;
    }
    case DesignOutput::Json:
      writeReportJson(text, designReport(request));
      break;
    case DesignOutput::Report:
      writeTextReport(text, designReport(request));
      break;
  }
  out << text.str();
  return static_cast<int>(DesignStatus::Done);
}

}  // namespace quorvel
