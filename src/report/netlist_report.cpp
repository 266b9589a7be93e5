#include "report/netlist_report.h"

#include "analysis/design_circuit.h"
#include "analysis/exact_values.h"
#include "analysis/response_figures.h"
#include "analysis/value_sets.h"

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

}  // namespace

NetlistReport netlistReport(const ReportRequest& request) {
  const DesignPoint& at = request.point;
  const DesignEntry& entry = *at.design;
  const ValueSet set = valueSet(entry, at.values, at.frequencyHz, request.netlistSet, false);
  NetlistReport r;
  r.heading = designHeading(entry, at.frequencyHz);
  r.capacitorC = at.capacitorC;
  r.frequencyHz = at.frequencyHz;
  r.setName = request.netlistSet.text();
  r.set = netlistValueSet(request.netlistSet);
  r.circuit = buildDesignCircuit(entry, set.values).whole;
  r.partValues = netlistPartValues(r.circuit, r.set ? std::optional<int>(r.set->digits) : std::nullopt);
  r.opAmp = request.opAmp();
  r.noise = request.opAmpNoise;
  r.noiseBand = request.noiseBand.value_or(defaultNoiseBand(entry.family, at.frequencyHz));
  r.highPassGainAt = kFiniteHighPassGainAt;
  return r;
}

std::vector<double> netlistPartValues(const Circuit& circuit, std::optional<int> digits) {
  std::vector<double> values;
  for (const CircuitPart& p : circuit.parts) {
    // An open resistor keeps its value: no series holds it, and it only stands for no part.
    const bool decimal = digits && p.kind == CircuitPart::Kind::Resistor && !p.open;
    values.push_back(decimal ? roundSignificant(p.siValue(), *digits) : p.siValue());
  }
  return values;
}

}  // namespace quorvel
