#include "check/build_report.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "check/figure_text.h"
#include "report/report_text.h"

namespace quorvel {

namespace {

std::string format(const char* pattern, const std::string& a, const std::string& b = "",
                   const std::string& c = "", const std::string& d = "", const std::string& e = "") {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
  return text;
}

std::string valueText(const SetReport& set, const CircuitPart& part) {
  if (part.open) return "open";
  if (set.name.kind == ValueSetName::Kind::Table) return resultScreenLabel(part);
  return partValueText(part, set.digits);
}

// A value set's figure lines: each claimed figure with its error, the poles, the worst error.
void writeFigures(std::ostream& out, const DesignReport& report, const SetFigures& fig) {
  for (const FigureRow& r : fig.rows) {
    if (!r.claimed) continue;
    const FigureTexts t = figureTexts(r, kFigureLinePrecision);
    out << figureLine(figureName(r.figure, report.heading), t.realised, t.claimed, figureLineError(r.error.value_or(NAN)));
  }
  std::string poles;
  for (std::size_t s = 0; s < fig.poles.size(); ++s) {
    poles += (s ? "; " : "") + std::string("f0 ") + significant(fig.poles[s].f0Hz, 6) + " Hz Q " +
             significant(fig.poles[s].q, 5);
  }
  out << "  " << (fig.poles.size() > 1 ? "stage poles: " : "poles: ") << poles << "\n";
  out << "  " << (fig.stable ? "stable" : "UNSTABLE") << "; worst error "
      << (std::isfinite(fig.worstError) ? unsignedPercentText(fig.worstError, 3) : "not found") << "\n";
}

std::string changeText(const CircuitPart& now, const CircuitPart& was) {
  if (now.value == was.value) return "same";
  return percentText(static_cast<double>(now.value) / was.value - 1, 1);
}

void writeSet(std::ostream& out, const DesignReport& report, const SetReport& set, const std::string& heading) {
  const std::vector<SetPart>& was = report.table().parts;
  out << "\n" << heading << "\n";
  out << format("  %-4s %-30s %15s %15s %7s\n", "part", "role", "value", "table", "change");
  for (std::size_t i = 0; i < set.parts.size(); ++i) {
    const CircuitPart& p = set.parts[i].part;
    out << format("  %-4s %-30s %15s %15s %7s\n", p.name, p.role, valueText(set, p), resultScreenLabel(was[i].part),
                  changeText(p, was[i].part));
  }
  for (const std::string& note : set.notes) out << "  note: " << note << "\n";
  for (const SetPart& p : set.parts) {
    if (!p.outsideUsualRange) continue;
    out << "  warning: " << p.part.name << " " << valueText(set, p.part)
        << " lies outside 100 ohm to 10 Mohm, where parasitics and op-amp input currents start to matter\n";
  }
  writeFigures(out, report, set.figures);
}

void writeTolerances(std::ostream& out, const DesignReport& report, const ToleranceSection& t) {
  char head[200];
  std::snprintf(head, sizeof head,
                "\nTolerances of the %s set, %d builds, seed %llu: each part uniform within its\n"
                "tolerance, resistors %g %%, capacitors %g %%\n",
                t.set.text().c_str(), t.run.trials, static_cast<unsigned long long>(t.run.seed),
                100 * t.run.resistorTolerance, 100 * t.run.capacitorTolerance);
  out << head;
  out << format("  %-18s %10s %10s %10s\n", "error of", "5th pct", "median", "95th pct");
  for (const SpreadRow& s : t.spreads) {
    out << format("  %-18s %10s %10s %10s\n", figureName(s.figure, report.heading), percentText(s.p5, 2),
                  percentText(s.p50, 2), percentText(s.p95, 2));
  }
  out << "  within 2 % of " << significant(report.frequencyHz, 7) << " Hz: " << shareText(t.withinWindow, t.run.trials)
      << " of builds; unstable: " << shareText(t.unstable, t.run.trials) << "\n";
}

void writeSensitivities(std::ostream& out, const SensitivitySection& s) {
  const std::string middle = !s.middle ? "" : *s.middle == Figure::Ripple ? "ripple" : "Q";
  out << "\nSensitivities of the " << s.set.text() << " set (% change per 1 % change of the part):\n";
  if (!s.setStable) out << "  (the set is unstable: a build of it oscillates whatever these say)\n";
  out << format("  %-4s %-30s %8s %10s %8s\n", "part", "role", "gain", "frequency", middle);
  for (const SensitivityRow& r : s.rows) {
    out << format("  %-4s %-30s %8s %10s %8s", r.name, r.role, signedText(r.gain, 3), signedText(r.frequency, 3),
                  r.middle ? signedText(*r.middle, 3) : "");
    out << (r.most ? " <- most" : "") << "\n";
  }
}

}  // namespace

void writeBuildReport(std::ostream& out, const DesignReport& report) {
  if (const SetReport* exact = report.set(ValueSetName::Kind::Exact)) {
    writeSet(out, report, *exact,
             exact->realisable ? "Exact values (ideal op-amps; they realise the label):"
                               : "Nearest values (this schematic cannot realise the label with positive resistors):");
  }
  if (const SetReport* standard = report.set(ValueSetName::Kind::Series)) {
    writeSet(out, report, *standard,
             "Standard values in " + standard->name.text() + " (best combination of each " +
                 (standard->snappedFromTable ? "table" : "exact") + " value's two neighbours):");
  }
  if (report.tolerances) writeTolerances(out, report, *report.tolerances);
  if (report.sensitivities) writeSensitivities(out, *report.sensitivities);
}

}  // namespace quorvel
