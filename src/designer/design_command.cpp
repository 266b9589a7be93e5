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

// The refusal in quorvel-design's words: each field as its option.
int refused(std::ostream& err, const Refusal& refusal) {
  return refuseArguments(err, "quorvel-design", refusalText(refusal, designFieldName));
}

}  // namespace

int runDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Result<DesignOptions> parsed = parseDesignOptions(args);
  if (!parsed.ok()) return refused(err, parsed.refusal());
  const DesignOptions* options = &parsed.value();
  if (options->help) {
    out << designHelpText();
    return statusCode(ExitStatus::Done);
  }
  if (options->version) {
    out << versionLine("quorvel-design");
    return statusCode(ExitStatus::Done);
  }
  // The capacitors are chosen for the resistors' series the report gives.
  FilterRequest asked = options->asked;
  asked.buildSeries = options->series;
  const Result<FilterDesign> designed = designFilter(asked);
  if (!designed.ok()) return refused(err, designed.refusal());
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
  return statusCode(ExitStatus::Done);
}

}  // namespace quorvel
