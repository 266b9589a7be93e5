#include "check/report_json.h"

#include <optional>
#include <string_view>
#include <vector>

#include "design/design_catalogue.h"
#include "check/design_report.h"
#include "check/design_summary.h"
#include "check/opamp_report.h"
#include "check/value_text.h"
#include "check/json_writer.h"
#include "design/family_name.h"

namespace quorvel {

namespace {

const char* familyKey(Family f) { return familyName(f); }

void writeClaims(JsonWriter& j, const DesignEntry& entry, double frequencyHz) {
  j.beginObject("claimed");
  j.number("gain", entry.gain, 7);
  j.number("frequency_hz", frequencyHz, 7);
  if (entry.rippleDb) j.number("ripple_db", *entry.rippleDb, 7);
  if (entry.q) j.number("q", *entry.q, 7);
  j.endObject();
}

void writeCheck(JsonWriter& j, const DesignEntry& entry, const DesignCheck& c) {
  const DesignFigures& f = c.figures;
  j.beginObject("realised");
  j.number("gain", f.gain);
  j.number("frequency_hz", f.frequencyHz);
  if (entry.rippleDb) j.optionalNumber("ripple_db", f.rippleDb);
  if (entry.q) j.optionalNumber("q", f.bandQ);
  if (f.halfPowerHz && entry.rippleDb) j.number("half_power_hz", *f.halfPowerHz);
  if (f.notchResidual) j.number("notch_residual", *f.notchResidual);
  j.boolean("stable", f.stable);
  j.beginArray("poles");
  for (const PolePair& p : f.poles) {
    j.beginObject().number("f0_hz", p.f0Hz).number("q", p.q).endObject();
  }
  j.endArray();
  j.endObject();
  j.beginObject("errors");
  j.number("gain", c.gainError);
  j.number("frequency", c.frequencyError);
  if (c.rippleError) j.number("ripple", *c.rippleError);
  if (c.qError) j.number("q", *c.qError);
  j.number("worst", c.worstError());
  j.endObject();
  j.boolean("off", c.off());
}

void writeSet(JsonWriter& j, const BuildPlan& plan, const CheckedSet& set) {
  const DesignEntry& entry = *plan.entry;
  j.beginObject();
  j.string("name", set.set.name.text());
  if (set.set.name.kind == ValueSetName::Kind::Exact) j.boolean("realisable", set.set.realisable);
  if (set.set.name.kind == ValueSetName::Kind::Series) j.string("snapped_from", plan.standardFromTable ? "table" : "exact");
  j.beginArray("notes");
  for (const std::string& n : set.set.notes) j.string("", n);
  j.endArray();
  j.beginArray("parts");
  for (const CircuitPart& p : buildDesignCircuit(entry, set.set.values).whole.parts) {
    j.beginObject();
    j.string("name", p.name).string("role", p.role);
    const bool resistor = p.kind == CircuitPart::Kind::Resistor;
    j.string("kind", resistor ? "resistor" : "capacitor");
    if (resistor) {
      j.number("ohms", p.siValue(), 9);
      j.boolean("open", isOpenPart(entry, set.set.values, p));
      j.boolean("outside_usual_range", !isOpenPart(entry, set.set.values, p) && outsideUsualRange(p.siValue()));
    } else {
      j.number("farads", p.siValue(), 9);
    }
    j.endObject();
  }
  j.endArray();
  writeCheck(j, entry, set.check);
  j.endObject();
}

// `value` of each row: its figure with ideal op-amps, with finite ones, or the change; the
// whole design's figures by key, then "poles", each pole pair's by key.
void writeFiniteFigures(JsonWriter& j, std::string_view key, const std::vector<FiniteFigureRow>& rows,
                        double (*value)(const FiniteFigureRow&)) {
  j.beginObject(key);
  std::optional<std::size_t> pole;
  for (const FiniteFigureRow& r : rows) {
    if (r.pole && !pole) j.beginArray("poles");
    if (r.pole != pole) {
      if (pole) j.endObject();
      j.beginObject();
      pole = r.pole;
    }
    j.number(r.key, value(r));
  }
  if (pole) j.endObject().endArray();
  j.endObject();
}

void writeFiniteOpAmps(JsonWriter& j, const DesignEntry& entry, const FiniteOpAmpFigures& finite) {
  const std::vector<FiniteFigureRow> rows = finiteFigureRows(entry, finite);
  j.beginObject("finite");
  j.number("gbw_hz", finite.gbwHz);
  writeFiniteFigures(j, "ideal", rows, [](const FiniteFigureRow& r) { return r.ideal; });
  writeFiniteFigures(j, "figures", rows, [](const FiniteFigureRow& r) { return r.finite; });
  writeFiniteFigures(j, "changes", rows, [](const FiniteFigureRow& r) { return figureChange(r.finite, r.ideal); });
  j.number("worst_change", finite.worstChange);
  j.boolean("stable", finite.finite.stable);
  j.endObject();
}

}  // namespace

void writeSummaryJson(std::ostream& out, ESeries series) {
  const std::vector<SummaryRow> rows = summaryRows(series);
  JsonWriter j(out);
  j.beginObject();
  j.number("c_uf", kSummaryCapacitor).number("f_hz", kSummaryFrequency).string("series", seriesName(series));
  j.beginArray("designs");
  int off = 0, unstable = 0, reached = 0;
  for (const SummaryRow& row : rows) {
    j.beginObject();
    j.string("label", row.entry->label).string("family", familyKey(row.entry->family));
    j.string("description", describeDesign(*row.entry));
    writeClaims(j, *row.entry, kSummaryFrequency);
    writeCheck(j, *row.entry, row.table);
    j.boolean("exact_reaches_label", row.exactReaches);
    j.number("exact_worst_error", row.exactWorst);
    j.number("series_worst_error", row.seriesWorst);
    j.optionalNumber("least_gbw_hz", row.leastGbwHz);
    j.endObject();
    off += row.table.off();
    unstable += !row.table.figures.stable;
    reached += row.exactReaches;
  }
  j.endArray();
  j.beginObject("counts");
  j.integer("designs", static_cast<long long>(rows.size())).integer("off", off).integer("unstable", unstable);
  j.integer("exact_reaches_label", reached);
  j.endObject();
  j.endObject();
}

void writeReportJson(std::ostream& out, const BuildPlan& plan, const OpAmpNeeds* needs) {
  const DesignEntry& entry = *plan.entry;
  JsonWriter j(out);
  j.beginObject();
  j.string("label", entry.label).string("family", familyKey(entry.family)).string("description", describeDesign(entry));
  j.number("c_uf", plan.capacitorC, 9).number("f_hz", plan.frequencyHz, 9);
  writeClaims(j, entry, plan.frequencyHz);
  j.beginArray("sets");
  writeSet(j, plan, plan.table);
  writeSet(j, plan, plan.exact);
  writeSet(j, plan, plan.standard);
  j.endArray();
  const ToleranceResult& t = plan.tolerances;
  j.beginObject("tolerances");
  j.string("set", plan.built().set.name.text());
  j.number("resistor_tolerance", plan.run.resistorTolerance).number("capacitor_tolerance", plan.run.capacitorTolerance);
  j.integer("trials", t.trials).string("seed", std::to_string(plan.run.seed));
  j.integer("unstable", t.unstable).integer("within_2_percent", t.withinWindow);
  j.beginObject("errors");
  for (const ErrorSpread& s : t.spreads) {
    j.beginObject(s.figure == "Q" ? "q" : s.figure).number("p5", s.p5).number("p50", s.p50).number("p95", s.p95).endObject();
  }
  j.endObject();
  j.endObject();
  j.beginArray("sensitivities");
  for (const PartSensitivity& s : plan.sensitivities) {
    j.beginObject().string("name", s.name).string("role", s.role).number("gain", s.gain).number("frequency", s.frequency);
    if (s.middle) j.number(entry.rippleDb ? "ripple" : "q", *s.middle);
    j.boolean("most", s.most).endObject();
  }
  j.endArray();
  if (needs) {
    j.beginObject("op_amps");
    j.number("open_loop_gain", needs->openLoopGain).number("swing_vpp", needs->swingVpp);
    j.boolean("stable_when_ideal", needs->idealStable);
    j.beginArray("amplifiers");
    for (const AmplifierNeed& a : needs->amplifiers) {
      j.beginObject().string("name", a.name).string("output", a.outputNode);
      j.optionalNumber("least_gbw_hz", a.leastGbwHz).number("slew_v_per_s", a.slewVoltsPerSecond);
      j.number("full_scale_hz", a.fullScaleHz).endObject();
    }
    j.endArray();
    j.optionalNumber("all_alike_gbw_hz", needs->commonGbwHz).number("slew_at_gbw_hz", needs->slewAtGbwHz);
    if (needs->finite) writeFiniteOpAmps(j, entry, *needs->finite);
    j.endObject();
  }
  j.endObject();
}

void writeNetlistJson(std::ostream& out, const DesignEntry& entry, const std::string& valueSet,
                      const std::string& netlist) {
  JsonWriter j(out);
  j.beginObject().string("label", entry.label).string("values", valueSet).string("netlist", netlist).endObject();
}

}  // namespace quorvel
