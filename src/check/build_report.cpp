#include "check/build_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "check/design_report.h"
#include "analysis/exact_values.h"
#include "check/value_text.h"

namespace quorvel {

namespace {

std::string format(const char* pattern, const std::string& a, const std::string& b = "",
                   const std::string& c = "", const std::string& d = "", const std::string& e = "") {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
  return text;
}

int digitsOf(const ValueSetName& name) {
  switch (name.kind) {
    case ValueSetName::Kind::Table: return 3;
    case ValueSetName::Kind::Exact: return kExactDigits;
    case ValueSetName::Kind::Series: return seriesDigits(name.series);
  }
  return 3;
}

std::string valueText(const BuildPlan& plan, const CheckedSet& set, const CircuitPart& part) {
  if (isOpenPart(*plan.entry, set.set.values, part)) return "open";
  if (set.set.name.kind == ValueSetName::Kind::Table) return resultScreenLabel(part);
  return partValueText(part, digitsOf(set.set.name));
}

// "+0.035 dB"
std::string printedDb(double db) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f dB", std::fabs(db) < 5e-4 ? 0.0 : db);
  return text;
}

void writeFigures(std::ostream& out, const BuildPlan& plan, const DesignCheck& c) {
  const DesignEntry& entry = *plan.entry;
  const DesignFigures& fig = c.figures;
  auto line = [&](const std::string& name, const std::string& realised, const std::string& claimed, double error) {
    out << format("  %-18s %-16s claimed %-12s error %s\n", name, realised, claimed, percentText(error, 3));
  };
  line("gain", significant(fig.gain, 6), significant(entry.gain, 7), c.gainError);
  line(frequencyFigureName(entry), significant(fig.frequencyHz, 6) + " Hz", significant(plan.frequencyHz, 7) + " Hz",
       c.frequencyError);
  if (entry.rippleDb) {
    // The ripple's error in dB, as the worst error weighs it.
    const double db = c.rippleChangeDb.value_or(NAN);
    out << format("  %-18s %-16s claimed %-12s error %s\n", "ripple", significant(fig.rippleDb.value_or(NAN), 5) + " dB",
                  significant(*entry.rippleDb, 3) + " dB", std::isnan(db) ? "-" : printedDb(db));
  }
  if (entry.q) line("Q", significant(fig.bandQ.value_or(NAN), 6), significant(*entry.q, 3), c.qError.value_or(NAN));
  std::string poles;
  for (std::size_t s = 0; s < fig.poles.size(); ++s) {
    poles += (s ? "; " : "") + std::string("f0 ") + significant(fig.poles[s].f0Hz, 6) + " Hz Q " +
             significant(fig.poles[s].q, 5);
  }
  out << "  " << (fig.poles.size() > 1 ? "stage poles: " : "poles: ") << poles << "\n";
  char worst[40];
  std::snprintf(worst, sizeof worst, "%.3f %%", 100 * c.worstError());
  out << "  " << (fig.stable ? "stable" : "UNSTABLE") << "; worst error "
      << (std::isfinite(c.worstError()) ? worst : "not found") << "\n";
}

void writeRangeWarnings(std::ostream& out, const BuildPlan& plan, const CheckedSet& set,
                        const std::vector<CircuitPart>& parts) {
  for (const CircuitPart& p : parts) {
    if (p.kind != CircuitPart::Kind::Resistor || isOpenPart(*plan.entry, set.set.values, p)) continue;
    if (outsideUsualRange(p.siValue())) {
      out << "  warning: " << p.name << " " << valueText(plan, set, p)
          << " lies outside 100 ohm to 10 Mohm, where parasitics and op-amp input currents start to matter\n";
    }
  }
}

// The table's value in the unit of the set's column: a resistor in ohm, kohm or Mohm to three
// digits, a capacitor as the result screen prints it; the open resistor as "open".
std::string tableText(const BuildPlan& plan, const CircuitPart& was) {
  if (isOpenPart(*plan.entry, plan.table.set.values, was)) return "open";
  if (was.kind == CircuitPart::Kind::Capacitor) return resultScreenLabel(was);
  return ohmsText(was.siValue(), 3);
}

std::string changeText(const BuildPlan& plan, const CheckedSet& set, const CircuitPart& now, const CircuitPart& was) {
  // An open resistor stays open, whatever value stands for it.
  if (isOpenPart(*plan.entry, set.set.values, now) && isOpenPart(*plan.entry, plan.table.set.values, was)) return "same";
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

void writeSet(std::ostream& out, const BuildPlan& plan, const CheckedSet& set, const std::string& heading) {
  const Circuit now = buildDesignCircuit(*plan.entry, set.set.values).whole;
  const Circuit was = buildDesignCircuit(*plan.entry, plan.table.set.values).whole;
  out << "\n" << heading << "\n";
  out << format("  %-4s %-30s %15s %15s %7s\n", "part", "role", "value", "table", "change");
  for (std::size_t i = 0; i < now.parts.size(); ++i) {
    const CircuitPart& p = now.parts[i];
    out << format("  %-4s %-30s %15s %15s %7s\n", p.name, p.role, valueText(plan, set, p), tableText(plan, was.parts[i]),
                  changeText(plan, set, p, was.parts[i]));
  }
  for (const std::string& note : set.set.notes) writeNote(out, note);
  if (&set == &plan.exact) {
    for (const std::string& note : plan.capacitorNotes) writeNote(out, note);
  }
  writeRangeWarnings(out, plan, set, now.parts);
  writeFigures(out, plan, set.check);
}

std::string tolerancePairText(const TolerancePair& p) {
  return "R " + significant(100 * p.resistor, 3) + " %, C " + significant(100 * p.capacitor, 3) + " %";
}

void writeYield(std::ostream& out, const BuildPlan& plan, const YieldChoice& y) {
  out << "\nTolerances to buy for the " << plan.built().set.name.text() << " set: the cheapest pair that puts "
      << significant(100 * y.target, 4) << " % of\n" << plan.run.trials
      << " builds within 2 % on every claimed figure (--yield; cheapest first):\n";
  for (const YieldTrial& t : y.tried) {
    char line[96];
    std::snprintf(line, sizeof line, "  %-18s %6.1f %% of builds", tolerancePairText(t.pair).c_str(), 100 * t.yield);
    out << line << (y.chosen && &t == &y.tried.back() ? "  <- buy these" : "") << "\n";
  }
  if (!y.chosen) out << "  none of the pairs does: the tolerance run below keeps its own tolerances\n";
}

std::string percentOf(int count, int total) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", total ? 100.0 * count / total : 0.0);
  return text;
}

std::string sensitivityText(double s) {
  if (std::isnan(s)) return "-";
  if (std::fabs(s) < 5e-4) s = 0;  // no "-0.000"
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f", s);
  return text;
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

std::string percentText(double fraction, int decimals) {
  if (std::isnan(fraction)) return "-";
  if (std::isinf(fraction)) return "inf";
  double percent = 100 * fraction;
  if (std::fabs(percent) < 0.5 * std::pow(10.0, -decimals)) percent = 0;  // no "-0.000"
  char text[40];
  std::snprintf(text, sizeof text, "%+.*f %%", decimals, percent);
  return text;
}

void writeBuildReport(std::ostream& stream, const BuildPlan& plan) {
  std::ostringstream out;
  const DesignEntry& entry = *plan.entry;
  writeSet(out, plan, plan.exact,
           plan.exact.set.realisable
               ? "Exact values (ideal op-amps; they realise the label):"
               : "Nearest values (this schematic cannot realise the label with positive resistors):");
  const ESeries series = plan.standard.set.name.series;
  const std::string limit = significant(100 * plan.reach.maxError, 3) + " %";
  const std::string which = !plan.autoSeries      ? ""
                            : plan.reach.coarsest ? ", the coarsest series within " + limit
                                                  : " (no series is within " + limit + ")";
  const std::string steps = plan.reach.of(series).standard.steps == 1 ? "one series step" : "two series steps";
  writeSet(out, plan, plan.standard,
           "Standard values in " + seriesName(series) + which + ":\n  each resistor the best member within " +
               steps + " of its " + (plan.standardFromTable ? "table" : "exact") + " value");
  out << seriesReachText(plan.reach);

  const CheckedSet& built = plan.built();
  if (plan.yield) writeYield(out, plan, *plan.yield);
  const ToleranceResult& t = plan.tolerances;
  char head[200];
  std::snprintf(head, sizeof head,
                "\nTolerances of the %s set, %d builds, seed %llu: each part uniform within its\n"
                "tolerance, resistors %g %%, capacitors %g %%\n",
                built.set.name.text().c_str(), t.trials, static_cast<unsigned long long>(plan.run.seed),
                100 * plan.run.resistorTolerance, 100 * plan.run.capacitorTolerance);
  out << head;
  out << format("  %-18s %10s %10s %10s\n", "error of", "5th pct", "median", "95th pct");
  for (const ErrorSpread& s : t.spreads) {
    const std::string name = s.figure == "frequency" ? frequencyFigureName(entry)
                             : s.figure == "-3 dB point" ? "-3 dB point (own)"
                                                         : s.figure;
    auto cell = [&s](double x) { return s.decibels ? printedDb(x) : percentText(x, 2); };
    out << format("  %-18s %10s %10s %10s\n", name, cell(s.p5), cell(s.p50), cell(s.p95));
  }
  out << "  within 2 % of " << significant(plan.frequencyHz, 7) << " Hz: " << percentOf(t.withinWindow, t.trials)
      << " of builds\n";
  out << "  every claimed figure within 2 %: " << percentOf(t.withinAll, t.trials) << " of builds; unstable: "
      << percentOf(t.unstable, t.trials) << "\n";

  const std::string middle = entry.rippleDb ? "ripple" : entry.q ? "Q" : "";
  out << "\nSensitivities of the " << built.set.name.text() << " set (% change per 1 % change of the part):\n";
  if (!built.check.figures.stable) out << "  (the set is unstable: a build of it oscillates whatever these say)\n";
  out << format("  %-4s %-30s %8s %10s %8s\n", "part", "role", "gain", "frequency", middle);
  for (const PartSensitivity& s : plan.sensitivities) {
    out << format("  %-4s %-30s %8s %10s %8s", s.name, s.role, sensitivityText(s.gain), sensitivityText(s.frequency),
                  s.middle ? sensitivityText(*s.middle) : "");
    out << (s.most ? " <- most" : "") << "\n";
  }
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    stream << line << "\n";
  }
}

}  // namespace quorvel
