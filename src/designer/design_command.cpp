#include "designer/design_command.h"

#include <sstream>

#include "check/csv_table.h"
#include "cli/program_text.h"
#include "check/svg_plot.h"
#include "designer/design_build.h"
#include "designer/design_json.h"
#include "designer/design_netlist.h"
#include "designer/design_options.h"
#include "designer/design_plot.h"
#include "designer/design_text_report.h"

namespace quorvel {

namespace {

int badArguments(std::ostream& err, const std::string& message) {
  return refuseArguments(err, "quorvel-design", message);
}

}  // namespace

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
  const FilterDesign& design = designed.value();
  // Everything is written to `text` first, so that nothing is half printed.
  std::ostringstream text;
  std::optional<SinglePoleOpAmp> opAmp;
  if (options->gbwHz) opAmp = SinglePoleOpAmp{*options->gbwHz, options->openLoopGain};
  switch (options->output) {
    case DesignOutput::Svg:
    case DesignOutput::Csv: {
      const ResponsePlot plot = designedResponsePlot(design, *options);
      text << (options->output == DesignOutput::Svg ? svgPlot(plot) : csvTable(plot));
      break;
    }
    case DesignOutput::Spice:
    case DesignOutput::SpiceJson: {
      std::vector<DesignBuild::SeriesError> errors;
      std::optional<ESeries> coarsest;
      const DesignedSet set = options->sets.empty() ? standardSet(design, *options, &errors, &coarsest)
                                                    : designedSet(design, options->builtSet());
      const std::string netlist = designNetlist(design, set, opAmp);
      if (options->output == DesignOutput::Spice) {
        text << netlist;
      } else {
        writeDesignNetlistJson(text, design, set, netlist);
      }
      break;
    }
    case DesignOutput::Json:
      writeDesignJson(text, buildDesign(design, *options, true));
      break;
    case DesignOutput::Report:
      writeDesignTextReport(text, buildDesign(design, *options, true));
      break;
  }
  out << text.str();
  return static_cast<int>(DesignStatus::Done);
}

}  // namespace quorvel
