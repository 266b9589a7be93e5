#include "designer/design_json.h"

#include <string>

#include "check/json_writer.h"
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

void writeParts(JsonWriter& j, const std::vector<CircuitPart>& parts, const std::string& prefix, bool all) {
  j.beginArray("parts");
  for (const CircuitPart& p : parts) {
    if (!all && p.role.rfind(prefix, 0) != 0) continue;
    j.beginObject();
    j.string("name", p.name).string("role", p.role);
    j.string("kind", p.kind == CircuitPart::Kind::Resistor ? "resistor" : "capacitor");
    j.number(p.kind == CircuitPart::Kind::Resistor ? "ohms" : "farads", p.siValue());
    j.endObject();
  }
  j.endArray();
}

void writeFigures(JsonWriter& j, const DesignCheck& c) {
  const DesignFigures& f = c.figures;
  j.beginObject("figures");
  j.boolean("stable", f.stable).number("gain", f.gain).number("frequency_hz", f.frequencyHz);
  j.optionalNumber("ripple_db", f.rippleDb).optionalNumber("half_power_hz", f.halfPowerHz).optionalNumber("q", f.bandQ);
  j.beginArray("poles");
  for (const PolePair& p : f.poles) j.beginObject().number("f0_hz", p.f0Hz).number("q", p.q).endObject();
  j.endArray();
  j.number("gain_error", c.gainError).number("frequency_error", c.frequencyError);
  j.optionalNumber("ripple_error", c.rippleError).optionalNumber("q_error", c.qError);
  j.number("worst_error", c.worstError());
  j.endObject();
}

void writeSet(JsonWriter& j, const char* key, const DesignedSet& set) {
  j.beginObject(key);
  j.string("name", set.name.text());
  writeParts(j, set.circuit.whole.parts, "", true);
  writeFigures(j, set.check);
  j.endObject();
}

}  // namespace

void writeDesignJson(std::ostream& out, const DesignBuild& b) {
  const FilterDesign& d = b.design;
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
    writeParts(j, d.circuit.whole.parts, d.stages.size() == 1 ? "" : "stage " + std::to_string(i + 1) + " ",
               d.stages.size() == 1);
    j.endObject();
  }
  j.endArray();
  j.beginArray("notes");
  for (const std::string& n : d.notes) j.string("", n);
  j.endArray();
  writeSet(j, "exact", b.exact);
  writeSet(j, "standard", b.standard);
  j.beginObject("tolerances");
  j.string("set", b.builtName.text()).integer("trials", b.tolerances.trials);
  j.string("seed", std::to_string(b.run.seed));  // as quorvel-check: beyond what a JSON number holds exactly
  j.number("resistor_tolerance", b.run.resistorTolerance).number("capacitor_tolerance", b.run.capacitorTolerance);
  j.integer("unstable", b.tolerances.unstable).integer("within_window", b.tolerances.withinWindow);
  j.beginArray("spreads");
  for (const ErrorSpread& s : b.tolerances.spreads) {
    j.beginObject().string("figure", s.figure).number("p5", s.p5).number("p50", s.p50).number("p95", s.p95).endObject();
  }
  j.endArray();
  j.endObject();
  j.beginArray("sensitivities");
  for (const PartSensitivity& s : b.sensitivities) {
    j.beginObject().string("part", s.name).string("role", s.role).number("gain", s.gain).number("frequency", s.frequency);
    j.optionalNumber("middle", s.middle).boolean("most", s.most).endObject();
  }
  j.endArray();
  j.beginObject("opamps");
  j.number("open_loop_gain", b.opAmps.openLoopGain).optionalNumber("common_gbw_hz", b.opAmps.commonGbwHz);
  j.number("swing_vpp", b.opAmps.swingVpp);
  j.beginArray("amplifiers");
  for (const AmplifierNeed& a : b.opAmps.amplifiers) {
    j.beginObject().string("name", a.name).string("output", a.outputNode).optionalNumber("least_gbw_hz", a.leastGbwHz);
    j.number("slew_v_per_s", a.slewVoltsPerSecond).endObject();
  }
  j.endArray();
  j.endObject();
  j.endObject();
}

void writeDesignNetlistJson(std::ostream& out, const FilterDesign& design, const DesignedSet& set,
                            const std::string& netlist) {
  JsonWriter j(out);
  j.beginObject().string("description", describeFilter(design)).string("values", set.name.text());
  j.string("netlist", netlist).endObject();
}

}  // namespace quorvel
