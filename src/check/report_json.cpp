#include "check/report_json.h"

#include <optional>
#include <string_view>
#include <vector>

#include "check/json_writer.h"

namespace quorvel {

namespace {

// A figure's key among the realised figures and the op-amps' figures.
std::string_view figureKey(Figure figure) {
  switch (figure) {
    case Figure::Gain: return "gain";
    case Figure::Frequency: return "frequency_hz";
    case Figure::Ripple: return "ripple_db";
    case Figure::HalfPower: return "half_power_hz";
    case Figure::Q: return "q";
    case Figure::NotchResidual: return "notch_residual";
    case Figure::PoleF0: return "f0_hz";
    case Figure::PoleQ: return "q";
  }
  return "";
}

// A figure's key among the errors, the tolerance spreads and the sensitivities.
std::string_view errorKey(Figure figure) {
  switch (figure) {
    case Figure::Gain: return "gain";
    case Figure::Frequency: return "frequency";
    case Figure::Ripple: return "ripple";
    case Figure::Q: return "q";
    default: return figureKey(figure);
  }
}

void writeClaims(JsonWriter& j, const DesignHeading& h) {
  j.beginObject("claimed");
  j.number("gain", h.gain, 7);
  j.number("frequency_hz", h.frequencyHz, 7);
  if (h.rippleDb) j.number("ripple_db", *h.rippleDb, 7);
  if (h.q) j.number("q", *h.q, 7);
  j.endObject();
}

void writeFigures(JsonWriter& j, const SetFigures& f) {
  j.beginObject("realised");
  for (const FigureRow& r : f.rows) {
    // A -3 dB frequency not found is left out; any other figure not found is null.
    if (r.figure == Figure::HalfPower && !r.realised) continue;
    j.optionalNumber(figureKey(r.figure), r.realised);
  }
  j.boolean("stable", f.stable);
  j.beginArray("poles");
  for (const PolePair& p : f.poles) {
    j.beginObject().number("f0_hz", p.f0Hz).number("q", p.q).endObject();
  }
  j.endArray();
  j.endObject();
  j.beginObject("errors");
  for (const FigureRow& r : f.rows) {
    if (r.error) j.number(errorKey(r.figure), *r.error);
  }
  j.number("worst", f.worstError);
  j.endObject();
  j.boolean("off", f.off);
}

void writeSet(JsonWriter& j, const SetReport& set) {
  j.beginObject();
  j.string("name", set.name.text());
  if (set.name.kind == ValueSetName::Kind::Exact) j.boolean("realisable", set.realisable);
  if (set.name.kind == ValueSetName::Kind::Series) j.string("snapped_from", set.snappedFromTable ? "table" : "exact");
  j.beginArray("notes");
  for (const std::string& n : set.notes) j.string("", n);
  j.endArray();
  j.beginArray("parts");
  for (const SetPart& s : set.parts) {
    const CircuitPart& p = s.part;
    j.beginObject();
    j.string("name", p.name).string("role", p.role);
    const bool resistor = p.kind == CircuitPart::Kind::Resistor;
    j.string("kind", resistor ? "resistor" : "capacitor");
    if (resistor) {
      j.number("ohms", p.siValue(), 9);
      j.boolean("open", p.open);
      j.boolean("outside_usual_range", s.outsideUsualRange);
    } else {
      j.number("farads", p.siValue(), 9);
    }
    j.endObject();
  }
  j.endArray();
  writeFigures(j, set.figures);
  j.endObject();
}

// `value` of each row: its figure with ideal op-amps, with finite ones, or the change; the
// whole design's figures by key, then "poles", each pole pair's by key.
void writeFinitePairs(JsonWriter& j, std::string_view key, const std::vector<FinitePair>& rows,
                      double (*value)(const FinitePair&)) {
  j.beginObject(key);
  std::optional<std::size_t> pole;
  for (const FinitePair& r : rows) {
    if (r.pole && !pole) j.beginArray("poles");
    if (r.pole != pole) {
      if (pole) j.endObject();
      j.beginObject();
      pole = r.pole;
    }
    j.number(figureKey(r.figure), value(r));
  }
  if (pole) j.endObject().endArray();
  j.endObject();
}

void writeOpAmps(JsonWriter& j, const OpAmpSection& needs) {
  j.beginObject("op_amps");
  j.number("open_loop_gain", needs.openLoopGain).number("swing_vpp", needs.swingVpp);
  j.boolean("stable_when_ideal", needs.idealStable);
  j.beginArray("amplifiers");
  for (const AmplifierNeed& a : needs.amplifiers) {
    j.beginObject().string("name", a.name).string("output", a.outputNode);
    j.optionalNumber("least_gbw_hz", a.leastGbwHz).number("slew_v_per_s", a.slewVoltsPerSecond);
    j.number("full_scale_hz", a.fullScaleHz).endObject();
  }
  j.endArray();
  j.optionalNumber("all_alike_gbw_hz", needs.commonGbwHz).number("slew_at_gbw_hz", needs.slewAtGbwHz);
  if (needs.finite) {
    const OpAmpSection::Finite& finite = *needs.finite;
    j.beginObject("finite");
    j.number("gbw_hz", finite.gbwHz);
    writeFinitePairs(j, "ideal", finite.rows, [](const FinitePair& r) { return r.ideal; });
    writeFinitePairs(j, "figures", finite.rows, [](const FinitePair& r) { return r.finite; });
    writeFinitePairs(j, "changes", finite.rows, [](const FinitePair& r) { return figureChange(r.finite, r.ideal); });
    j.number("worst_change", finite.worstChange);
    j.boolean("stable", finite.stable);
    j.endObject();
  }
  j.endObject();
}

}  // namespace

void writeSummaryJson(std::ostream& out, const SummaryReport& summary) {
  JsonWriter j(out);
  j.beginObject();
  j.number("c_uf", summary.capacitorC).number("f_hz", summary.frequencyHz).string("series", seriesName(summary.series));
  j.beginArray("designs");
  for (const SummaryGroup& group : summary.groups) {
    for (const SummaryRow& row : group.rows) {
      const DesignHeading& h = row.heading;
      j.beginObject();
      j.string("label", h.label).string("family", h.familyKey);
      j.string("description", h.description);
      writeClaims(j, h);
      writeFigures(j, row.table);
      j.boolean("exact_reaches_label", row.exactReaches);
      j.number("exact_worst_error", row.exactWorst);
      j.number("series_worst_error", row.seriesWorst);
      j.optionalNumber("least_gbw_hz", row.leastGbwHz);
      j.endObject();
    }
  }
  j.endArray();
  const SummaryCounts& n = summary.counts;
  j.beginObject("counts");
  j.integer("designs", n.designs).integer("off", n.off).integer("unstable", n.unstable);
  j.integer("exact_reaches_label", n.exactReaches);
  j.endObject();
  j.endObject();
}

void writeReportJson(std::ostream& out, const DesignReport& report) {
  const DesignHeading& h = report.heading;
  JsonWriter j(out);
  j.beginObject();
  j.string("label", h.label).string("family", h.familyKey).string("description", h.description);
  j.number("c_uf", report.capacitorC, 9).number("f_hz", report.frequencyHz, 9);
  writeClaims(j, h);
  j.beginArray("sets");
  for (const SetReport& set : report.sets) writeSet(j, set);
  j.endArray();
  if (report.tolerances) {
    const ToleranceSection& t = *report.tolerances;
    j.beginObject("tolerances");
    j.string("set", t.set.text());
    j.number("resistor_tolerance", t.run.resistorTolerance).number("capacitor_tolerance", t.run.capacitorTolerance);
    j.integer("trials", t.run.trials).string("seed", std::to_string(t.run.seed));
    j.integer("unstable", t.unstable).integer("within_2_percent", t.withinWindow);
    j.beginObject("errors");
    for (const SpreadRow& s : t.spreads) {
      j.beginObject(errorKey(s.figure)).number("p5", s.p5).number("p50", s.p50).number("p95", s.p95).endObject();
    }
    j.endObject();
    j.endObject();
  }
  if (report.sensitivities) {
    const SensitivitySection& s = *report.sensitivities;
    j.beginArray("sensitivities");
    for (const SensitivityRow& r : s.rows) {
      j.beginObject().string("name", r.name).string("role", r.role).number("gain", r.gain).number("frequency", r.frequency);
      if (r.middle && s.middle) j.number(errorKey(*s.middle), *r.middle);
      j.boolean("most", r.most).endObject();
    }
    j.endArray();
  }
  if (report.opAmps) writeOpAmps(j, *report.opAmps);
  j.endObject();
}

void writeNetlistJson(std::ostream& out, const NetlistReport& report, const std::string& netlist) {
  JsonWriter j(out);
  j.beginObject().string("label", report.heading.label).string("values", report.setName).string("netlist", netlist).endObject();
}

}  // namespace quorvel
