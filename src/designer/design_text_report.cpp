#include "console/number_text.h"
#include "designer/design_text_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "check/build_report.h"
#include "report/report_text.h"
#include "designer/cascade_schematic.h"

namespace quorvel {

std::string claimFrequencyName(const FilterClaim& claim) {
  switch (claim.family) {
    case Family::BandPass: return "centre";
    case Family::BandReject: return "notch";
    default: break;
  }
  if (claim.rippleDb) return "ripple edge";
  if (claim.edgeLevel == 0.5) return "-6 dB frequency";
  // A first-order Chebyshev's edge lies where it falls by the ripple.
  return claim.edgeLevel == 1 / std::numbers::sqrt2 ? "-3 dB frequency" : "ripple edge";
}

std::string stageShapeName(StageShape shape) {
  switch (shape) {
    case StageShape::SallenKeyLowPass: return "Sallen-Key low-pass";
    case StageShape::SallenKeyHighPass: return "Sallen-Key high-pass";
    case StageShape::MultipleFeedbackLowPass: return "multiple-feedback low-pass";
    case StageShape::FirstOrderLowPass: return "first-order low-pass, buffered";
    case StageShape::FirstOrderHighPass: return "first-order high-pass, buffered";
    case StageShape::MultipleFeedbackBandPass: return "multiple-feedback band-pass";
    case StageShape::PositiveFeedbackBandPass: return "positive-feedback band-pass";
    case StageShape::TwoAmplifierBandReject: return "two-amplifier band-reject";
  }
  return "";
}

namespace {

constexpr std::size_t kReportColumns = 80;

std::string format(const char* pattern, const std::string& a, const std::string& b = "", const std::string& c = "",
                   const std::string& d = "", const std::string& e = "", const std::string& f = "") {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str(), f.c_str());
  return text;
}

std::string sensitivityText(double s) {
  if (std::isnan(s)) return "-";
  if (std::fabs(s) < 5e-4) s = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f", s);
  return text;
}

// Display columns of UTF-8 text: one per code point.
std::size_t columnsOf(const std::string& s) {
  std::size_t n = 0;
  for (const unsigned char c : s) n += (c & 0xc0) != 0x80;
  return n;
}

// A line of more than kReportColumns broken at spaces, each further line indented two more
// than the first.
std::string wrapped(std::string line) {
  std::string text;
  const std::size_t indent = line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' ');
  while (columnsOf(line) > kReportColumns) {
    std::size_t cut = line.rfind(' ', kReportColumns);
    if (cut == std::string::npos || cut <= indent + 2) break;  // one long word: left whole
    text += line.substr(0, cut) + "\n";
    line = std::string(indent + 2, ' ') + line.substr(cut + 1);
  }
  return text + line + "\n";
}

void writeFigures(std::ostream& out, const DesignBuild& b, const DesignCheck& c) {
  const FilterClaim& claim = b.design.claim;
  const DesignFigures& fig = c.figures;
  auto line = [&](const std::string& name, const std::string& realised, const std::string& claimed, double error) {
    out << format("  %-18s %-16s wanted %-12s error %s\n", name, realised, claimed, percentText(error, 3));
  };
  line("gain", significant(fig.gain, 6), significant(claim.gain, 7), c.gainError);
  line(claimFrequencyName(claim), significant(fig.frequencyHz, 6) + " Hz", significant(b.design.figureHz, 7) + " Hz",
       c.frequencyError);
  if (claim.rippleDb) {
    line("ripple", significant(fig.rippleDb.value_or(NAN), 5) + " dB", significant(*claim.rippleDb, 3) + " dB",
         c.rippleError.value_or(NAN));
  }
  if (claim.q) line("Q", significant(fig.bandQ.value_or(NAN), 6), significant(*claim.q, 4), c.qError.value_or(NAN));
  out << "  " << (fig.stable ? "stable" : "UNSTABLE") << "; worst error "
      << (std::isfinite(c.worstError()) ? percentText(c.worstError(), 3).substr(1) : "not found") << "\n";
}

void writeSet(std::ostream& out, const DesignBuild& b, const DesignedSet& set, const std::string& heading,
              const DesignedSet* from) {
  out << "\n" << heading << "\n";
  const std::vector<CircuitPart>& parts = set.circuit.whole.parts;
  if (from) {
    out << format("  %-4s %-38s %15s %8s\n", "part", "role", "value", "change");
  } else {
    out << format("  %-4s %-38s %15s\n", "part", "role", "value");
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const CircuitPart& p = parts[i];
    if (from) {
      const CircuitPart& was = from->circuit.whole.parts[i];
      const std::string change = p.value == was.value ? "same" : percentText(static_cast<double>(p.value) / was.value - 1, 1);
      out << format("  %-4s %-38s %15s %8s\n", p.name, p.role, partValueText(p, set.digits), change);
    } else {
      out << format("  %-4s %-38s %15s\n", p.name, p.role, partValueText(p, set.digits));
    }
  }
  for (const CircuitPart& p : parts) {
    if (p.kind == CircuitPart::Kind::Resistor && outsideUsualRange(p.siValue())) {
      out << "  warning: " << p.name << " " << partValueText(p, set.digits)
          << " lies outside 100 ohm to 10 Mohm,\n           where parasitics and op-amp input currents start to matter\n";
    }
  }
  writeFigures(out, b, set.check);
}

void writeStages(std::ostream& out, const DesignBuild& b) {
  const FilterDesign& d = b.design;
  const std::vector<PolePair>& poles = b.exact.check.figures.poles;
  out << "\nStages, in cascade order (by rising Q); realised by the exact values:\n";
  out << format("  %-5s %-30s %9s %7s %6s %s\n", "stage", "kind", "f0", "Q", "gain", "realised f0, Q");
  for (std::size_t i = 0; i < d.stages.size(); ++i) {
    const StageValues& s = d.stages[i];
    const bool first = s.target.q == 0;
    std::string realised;
    if (i < poles.size() && d.stages.size() == poles.size()) {
      realised = significant(poles[i].f0Hz, 6) + (first ? "" : " " + significant(poles[i].q, 5));
    }
    double gain = s.target.gain;
    if (s.afterGain) gain *= 1 + s.afterGain->first / s.afterGain->second;
    out << format("  %-5s %-30s %9s %7s %6s %s\n", std::to_string(i + 1), stageShapeName(s.shape),
                  hertzText(s.target.f0Hz), first ? "-" : significant(s.target.q, 5),
                  (s.inverting ? "-" : "") + significant(gain, 4), realised);
  }
  for (const std::string& note : d.notes) out << "  " << note << "\n";
  if (d.signedGain < 0) out << "  The cascade inverts: its gain is " << significant(d.signedGain, 6) << ".\n";
}

void writeOpAmps(std::ostream& out, const OpAmpNeeds& needs) {
  out << "\nOp-amps (single pole, A0 " << significant(20 * std::log10(needs.openLoopGain), 4)
      << " dB): least GBW keeping every figure within 1 %\n";
  if (!needs.idealStable) {
    out << "  (unstable with ideal op-amps: no search)\n";
    return;
  }
  for (const AmplifierNeed& a : needs.amplifiers) {
    out << format("  %-4s driving %-6s least GBW %-10s slew rate %s\n", a.name, a.outputNode,
                  a.leastGbwHz ? hertzText(*a.leastGbwHz) : "none", significant(a.slewVoltsPerSecond / 1e6, 3) + " V/us");
  }
  out << "  all alike: " << (needs.commonGbwHz ? hertzText(*needs.commonGbwHz) : "none") << "; slew rates for "
      << significant(needs.swingVpp, 3) << " V peak to peak at " << hertzText(needs.slewAtGbwHz) << " GBW\n";
  if (needs.finite) {
    out << "  with GBW " << hertzText(needs.finite->gbwHz) << ": gain " << significant(needs.finite->finite.gain, 6)
        << ", frequency " << significant(needs.finite->finite.frequencyHz, 6) << " Hz; worst change "
        << percentText(needs.finite->worstChange, 3).substr(1) << "\n";
  }
}

void writeTolerances(std::ostream& out, const DesignBuild& b) {
  const ToleranceResult& t = b.tolerances;
  char head[240];
  std::snprintf(head, sizeof head,
                "\nTolerances of the %s set, %d builds, seed %llu: each part uniform within its\n"
                "tolerance, resistors %g %%, capacitors %g %%\n",
                b.builtName.text().c_str(), t.trials, static_cast<unsigned long long>(b.run.seed),
                100 * b.run.resistorTolerance, 100 * b.run.capacitorTolerance);
  out << head;
  out << format("  %-18s %10s %10s %10s\n", "error of", "5th pct", "median", "95th pct");
  for (const ErrorSpread& s : t.spreads) {
    const std::string name = s.figure == "frequency" ? claimFrequencyName(b.design.claim) : s.figure;
    out << format("  %-18s %10s %10s %10s\n", name, percentText(s.p5, 2), percentText(s.p50, 2), percentText(s.p95, 2));
  }
  char share[160];
  std::snprintf(share, sizeof share, "  within 2 %% of %s Hz: %.1f %% of builds; unstable: %.1f %%\n",
                significant(b.design.figureHz, 7).c_str(), t.trials ? 100.0 * t.withinWindow / t.trials : 0.0,
                t.trials ? 100.0 * t.unstable / t.trials : 0.0);
  out << share;
}

void writeSensitivities(std::ostream& out, const DesignBuild& b) {
  const FilterClaim& claim = b.design.claim;
  const std::string middle = claim.rippleDb ? "ripple" : claim.q ? "Q" : "";
  out << "\nSensitivities of the " << b.builtName.text() << " set (% change per 1 % change of the part):\n";
  out << format("  %-4s %-38s %7s %9s %7s\n", "part", "role", "gain", "frequency", middle);
  for (const PartSensitivity& s : b.sensitivities) {
    out << format("  %-4s %-38s %7s %9s %7s", s.name, s.role, sensitivityText(s.gain), sensitivityText(s.frequency),
                  s.middle ? sensitivityText(*s.middle) : "");
    out << (s.most ? " <- most" : "") << "\n";
  }
}

}  // namespace

void writeDesignTextReport(std::ostream& stream, const DesignBuild& b) {
  std::ostringstream out;
  const FilterDesign& d = b.design;
  out << "quorvel-design: " << describeFilter(d) << "\n";
  if (d.figureHz != d.asked.frequencyHz) {  // the delay-normalised Bessel
    out << "F = " << significant(d.asked.frequencyHz, 7) << " Hz = 1 / (2 pi t0), t0 the delay at DC; the "
        << claimFrequencyName(d.claim) << " " << significant(d.figureHz, 6) << " Hz\n";
  } else {
    out << "F = " << significant(d.asked.frequencyHz, 7) << " Hz (the " << claimFrequencyName(d.claim) << ")\n";
  }
  if (d.maskOrder && d.asked.mask) {
    out << "Order " << d.maskOrder->order << " is the least that meets the mask (" << significant(d.asked.mask->attenuationDb, 4)
        << " dB at " << hertzText(d.asked.mask->stopHz) << "):\n  it falls "
        << significant(d.maskOrder->attenuationDb, 4) << " dB there, a margin of " << significant(d.maskOrder->marginDb, 3)
        << " dB\n";
  }
  writeStages(out, b);
  out << "\nSchematic:\n" << cascadeSchematic(d.circuit.whole, d.stages);
  writeSet(out, b, b.exact, "Exact values (ideal op-amps; they realise the design):", nullptr);
  writeSet(out, b, b.standard,
           "Standard values in " + seriesName(b.standard.name.series) +
               " (of the members near each exact value, the set best found for the whole cascade):",
           &b.exact);
  writeOpAmps(out, b.opAmps);
  writeTolerances(out, b);
  writeSensitivities(out, b);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    stream << wrapped(line);
  }
}

}  // namespace quorvel
