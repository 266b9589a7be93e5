#include "check/build_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>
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

// "+0.035 dB"
std::string printedDb(double db) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f dB", std::fabs(db) < 5e-4 ? 0.0 : db);
  return text;
}

// The table's value in the unit of the set's column: a resistor in ohm, kohm or Mohm to three
// digits, a capacitor as the result screen prints it; the open resistor as "open".
std::string tableText(const CircuitPart& was) {
  if (was.open) return "open";
  if (was.kind == CircuitPart::Kind::Capacitor) return resultScreenLabel(was);
  return ohmsText(was.siValue(), 3);
}

std::string changeText(const CircuitPart& now, const CircuitPart& was) {
  // An open resistor stays open, whatever value stands for it.
  if (now.open && was.open) return "same";
  if (now.value == was.value) return "same";
  return percentText(static_cast<double>(now.value) / was.value - 1, 1);
}

// "  note: " and the sentence, wrapped at word breaks to 80 columns.
void writeNote(std::ostream& out, const std::string& note) {
  std::istringstream words(note);
  std::string line = "  note:", word;
  while (words >> word) {
    if (line.size() + 1 + word.size() > 80) {
      out << line << "\n";
      line = "       ";
    }
    line += " " + word;
  }
  out << line << "\n";
}

void writeSet(std::ostream& out, const DesignReport& report, const SetReport& set, const std::string& heading,
              const std::vector<std::string>& moreNotes = {}) {
  const std::vector<SetPart>& was = report.table().parts;
  out << "\n" << heading << "\n";
  out << format("  %-4s %-30s %15s %15s %7s\n", "part", "role", "value", "table", "change");
  for (std::size_t i = 0; i < set.parts.size(); ++i) {
    const CircuitPart& p = set.parts[i].part;
    out << format("  %-4s %-30s %15s %15s %7s\n", p.name, p.role, valueText(set, p), tableText(was[i].part),
                  changeText(p, was[i].part));
  }
  for (const std::string& note : set.notes) writeNote(out, note);
  for (const std::string& note : moreNotes) writeNote(out, note);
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
    const std::string name = s.figure == Figure::HalfPower ? "-3 dB point (own)" : figureName(s.figure, report.heading);
    // The ripple's errors in dB, as the worst error weighs it; the others as fractions.
    auto cell = [&s](double x) { return s.figure == Figure::Ripple ? printedDb(x) : percentText(x, 2); };
    out << format("  %-18s %10s %10s %10s\n", name, cell(s.p5), cell(s.p50), cell(s.p95));
  }
  out << "  within 2 % of " << significant(report.frequencyHz, 7) << " Hz: " << shareText(t.withinWindow, t.run.trials)
      << " of builds\n";
  out << "  every claimed figure within 2 %: " << shareText(t.withinAll, t.run.trials) << " of builds; unstable: "
      << shareText(t.unstable, t.run.trials) << "\n";
}

std::string tolerancePairText(const TolerancePair& p) {
  return "R " + significant(100 * p.resistor, 3) + " %, C " + significant(100 * p.capacitor, 3) + " %";
}

void writeYield(std::ostream& out, const YieldChoice& y, const ToleranceSection& t) {
  out << "\nTolerances to buy for the " << t.set.text() << " set: the cheapest pair that puts "
      << significant(100 * y.target, 4) << " % of\n" << t.run.trials
      << " builds within 2 % on every claimed figure (--yield; cheapest first):\n";
  for (const YieldTrial& trial : y.tried) {
    char line[96];
    std::snprintf(line, sizeof line, "  %-18s %6.1f %% of builds", tolerancePairText(trial.pair).c_str(), 100 * trial.yield);
    out << line << (y.chosen && &trial == &y.tried.back() ? "  <- buy these" : "") << "\n";
  }
  if (!y.chosen) out << "  none of the pairs does: the tolerance run below keeps its own tolerances\n";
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

std::string seriesReachText(const SeriesReach& reach) {
  const std::string limit = significant(100 * reach.maxError, 3) + " %";
  std::string text = "  coarsest series within " + limit + ": " +
                     (reach.coarsest ? seriesName(*reach.coarsest) : std::string("none")) + "\n  worst error:";
  for (const SeriesSet& s : reach.sets) {
    char worst[48];
    std::snprintf(worst, sizeof worst, std::isfinite(s.worstError) ? "%.3g %%" : "inf", 100 * s.worstError);
    text += (s.standard.series == kAllSeries[0] ? " " : ", ") + seriesName(s.standard.series) + " " + worst;
  }
  return text + "\n";
}

void writeBuildReport(std::ostream& stream, const DesignReport& report) {
  std::ostringstream out;
  if (const SetReport* exact = report.set(ValueSetName::Kind::Exact)) {
    writeSet(out, report, *exact,
             exact->realisable ? "Exact values (ideal op-amps; they realise the label):"
                               : "Nearest values (this schematic cannot realise the label with positive resistors):",
             report.capacitors ? report.capacitors->notes : std::vector<std::string>{});
  }
  if (const SetReport* standard = report.set(ValueSetName::Kind::Series)) {
    std::string which, steps = "one series step";
    if (report.series) {
      const SeriesSection& s = *report.series;
      const std::string limit = significant(100 * s.reach.maxError, 3) + " %";
      which = !s.autoSeries      ? ""
              : s.reach.coarsest ? ", the coarsest series within " + limit
                                 : " (no series is within " + limit + ")";
      if (s.steps != 1) steps = "two series steps";
    }
    writeSet(out, report, *standard,
             "Standard values in " + standard->name.text() + which + ":\n  each resistor the best member within " +
                 steps + " of its " + (standard->snappedFromTable ? "table" : "exact") + " value");
    if (report.series) out << seriesReachText(report.series->reach);
  }
  if (report.yield && report.tolerances) writeYield(out, *report.yield, *report.tolerances);
  if (report.tolerances) writeTolerances(out, report, *report.tolerances);
  if (report.sensitivities) writeSensitivities(out, *report.sensitivities);
  writeTrimmed(stream, out.str());
}

}  // namespace quorvel
