#include "designer/design_json.h"

#include <string>

#include "check/json_writer.h"
#include "check/report_json.h"
#include "designer/design_sections.h"
#include "designer/design_text_report.h"

namespace quorvel {

namespace {

const char* familyKey(Family f) {
  switch (f) {
    case Family::LowPass: return "lowpass";
    case Family::HighPass: return "highpass";
    case Family::BandPass: return "bandpass";
    case Family::BandReject: return "bandreject";
  }
  return "";
}

std::string responseKey(const FilterDesign& d) {
  if (d.asked.family == Family::BandPass || d.asked.family == Family::BandReject) return "band";
  std::string r = responseName(d.asked.prototype.response);
  for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

// A stage's parts: those whose role names the stage; a single stage's are all of them.
std::vector<SetPart> stageParts(const SetReport& set, std::size_t stage, std::size_t stages) {
  if (stages == 1) return set.parts;
  const std::string prefix = "stage " + std::to_string(stage + 1) + " ";
  std::vector<SetPart> parts;
  for (const SetPart& p : set.parts) {
    if (p.part.role.rfind(prefix, 0) == 0) parts.push_back(p);
  }
  return parts;
}

}  // namespace

void writeDesignJson(std::ostream& out, const DesignBuild& b) {
  const FilterDesign& d = b.design;
  const DesignSections sections = designSections(b);
  JsonWriter j(out);
  j.beginObject();
  j.string("family", familyKey(d.asked.family));
  j.string("response", responseKey(d));
  const bool band = d.asked.family == Family::BandPass || d.asked.family == Family::BandReject;
  j.integer("order", band ? 2 : d.asked.prototype.order);
  if (!band && d.asked.prototype.response == Response::Chebyshev) j.number("ripple_db", d.asked.prototype.rippleDb);
  if (band) j.number("q", d.asked.q);
  j.string("description", describeFilter(d));
  j.string("topology", topologyName(d.asked.topology));
  j.number("frequency_hz", d.asked.frequencyHz).string("frequency_figure", claimFrequencyName(d.claim));
  j.number("figure_hz", d.figureHz);
  j.number("gain", d.signedGain);
  if (d.maskOrder && d.asked.mask) {
    j.beginObject("mask");
    j.number("stop_hz", d.asked.mask->stopHz).number("attenuation_db", d.asked.mask->attenuationDb);
    j.number("reached_db", d.maskOrder->attenuationDb).number("margin_db", d.maskOrder->marginDb);
    j.endObject();
  }
  j.beginArray("stages");
  for (std::size_t i = 0; i < d.stages.size(); ++i) {
    const StageValues& s = d.stages[i];
    j.beginObject();
    j.string("kind", stageShapeName(s.shape));
    j.number("f0_hz", s.target.f0Hz);
    if (s.target.q > 0) j.number("q", s.target.q);
    double gain = s.target.gain;
    if (s.afterGain) gain *= 1 + s.afterGain->first / s.afterGain->second;
    j.number("gain", s.inverting ? -gain : gain);
    writeSetPartsJson(j, sections.exact.name, stageParts(sections.exact, i, d.stages.size()));
    j.endObject();
  }
  j.endArray();
  j.beginArray("notes");
  for (const std::string& n : d.notes) j.string("", n);
  j.endArray();
  j.beginArray("sets");
  writeSetJson(j, sections.exact);
  writeSetJson(j, sections.standard);
  j.endArray();
  if (sections.series) writeSeriesReachJson(j, *sections.series);
  if (sections.yield) writeYieldJson(j, *sections.yield);
  writeToleranceJson(j, sections.tolerances);
  writeResponseJson(j, sections.shape, "set_response");  // "response" is the design's response type
  writeSensitivityJson(j, sections.sensitivities);
  writeOpAmpJson(j, sections.opAmps);
  j.endObject();
}

void writeDesignNetlistJson(std::ostream& out, const FilterDesign& design, const DesignedSet& set,
                            const std::string& netlist) {
  JsonWriter j(out);
  j.beginObject().string("description", describeFilter(design)).string("values", set.name.text());
  j.string("netlist", netlist).endObject();
}

}  // namespace quorvel
