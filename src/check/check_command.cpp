#include "check/check_command.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "analysis/design_circuit.h"
#include "analysis/build_plan.h"
#include "analysis/exact_values.h"
#include "cli/argument_text.h"
#include "check/build_report.h"
#include "check/check_options.h"
#include "check/csv_table.h"
#include "check/design_plot.h"
#include "check/design_report.h"
#include "check/opamp_report.h"
#include "check/report_json.h"
#include "check/spice_netlist.h"
#include "check/svg_plot.h"
#include "check/summary_text.h"
#include "cli/program_text.h"
#include "cli/quantity.h"
#include "cli/reply_quantity.h"
#include "design/design_catalogue.h"

namespace quorvel {

namespace {



// What a netlist says of the set it holds; nothing for the program's own values.
std::optional<NetlistValueSet> netlistValueSet(ValueSetName name) {
  switch (name.kind) {
    case ValueSetName::Kind::Table:
      return std::nullopt;
    case ValueSetName::Kind::Exact:
      return NetlistValueSet{"exact", "which realises the label with ideal op-amps", kExactDigits};
    case ValueSetName::Kind::Series:
      return NetlistValueSet{name.text(), "the exact values snapped to that series", seriesDigits(name.series)};
  }
  return std::nullopt;
}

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
  if (positional.empty() && !options->reportOnly) {
    if (options->json) {
      writeSummaryJson(text, options->reportSeries());
    } else {
      (options->wide ? writeSummary : writeNarrowSummary)(text, options->reportSeries());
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
  const DesignEntry* entry = designWithLabel(positional[0]);
  if (!entry) {
    return badArguments(err, "unknown design label \"" + shown(positional[0]) +
                                 "\" (quorvel-check with no arguments lists them all)");
  }
  const std::optional<float> c = readPositiveReply(positional[1], kMicrofarads, &why);
  if (!c) return badArguments(err, "C \"" + shown(positional[1]) + "\" " + why);
  const std::optional<float> f = readPositiveReply(positional[2], kHertz, &why);
  if (!f) return badArguments(err, "f \"" + shown(positional[2]) + "\" " + why);

  const std::optional<DesignValues> values = designValuesAt(*entry, *c, *f, &why);
  if (!values) {
    err << "quorvel-check: " << entry->label << ": " << why << "\n";
    return static_cast<int>(CheckStatus::NotAnalysable);
  }
  const bool snapTable = options->values && options->values->kind == ValueSetName::Kind::Table;
  std::optional<SinglePoleOpAmp> opAmp;
  if (options->gbwHz) opAmp = SinglePoleOpAmp{*options->gbwHz, options->openLoopGain};
  if (options->svg || options->csv) {
    PlotChoices plot;
    if (!options->plotSets.empty()) plot.sets = options->plotSets;
    if (options->toleranceGiven) plot.envelope = options->tolerances;
    plot.opAmp = opAmp;
    const ResponsePlot drawn = designResponsePlot(*entry, *c, *f, *values, plot);
    text << (options->svg ? svgPlot(drawn) : csvTable(drawn));
  } else if (spice) {
    const ValueSetName name = options->values.value_or(ValueSetName{ValueSetName::Kind::Table});
    const ValueSet set = valueSet(*entry, *values, *f, ValueSetName(name), false);
    const std::string netlist = spiceNetlist(*entry, *c, *f, set.values, netlistValueSet(name), opAmp);
    if (options->json) {
      writeNetlistJson(text, *entry, name.text(), netlist);
    } else {
      text << netlist;
    }
  } else {
    BuildChoices choices;
    choices.series = options->reportSeries();
    choices.snapTable = snapTable;
    choices.buildSet = options->values;
    choices.run = options->tolerances;
    const BuildPlan plan = planBuild(*entry, *c, *f, *values, choices);
    const OpAmpNeeds needs =
        findOpAmpNeeds(*entry, *values, *f, options->swingVpp, options->gbwHz, options->openLoopGain);
    if (options->json) {
      writeReportJson(text, plan, &needs);
    } else {
      writeDesignReport(text, *entry, *c, *f, *values);
      writeOpAmpReport(text, *entry, needs);
      writeBuildReport(text, plan);
    }
  }
  out << text.str();
  return static_cast<int>(CheckStatus::Done);
}

}  // namespace quorvel
