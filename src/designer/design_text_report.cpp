#include "console/number_text.h"
#include "designer/design_text_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "check/build_report.h"
#include "check/figure_text.h"
#include "check/opamp_report.h"
#include "check/response_report.h"
#include "report/report_text.h"
#include "designer/cascade_schematic.h"
#include "designer/design_sections.h"

namespace quorvel {

namespace {
// The most the exact set may miss a claimed figure by and still be said to realise it.
constexpr double kExactSetMostError = 1e-3;
}  // namespace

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

void writeStages(std::ostream& out, const DesignBuild& b) {
  const FilterDesign& d = b.design;
  const std::vector<PolePair>& poles = b.exact.check.figures.poles;
  const bool firstOrderFirst = d.stages.size() > 1 && d.stages.front().target.q == 0;
  bool risingQ = true;
  for (std::size_t i = firstOrderFirst ? 2 : 1; i < d.stages.size(); ++i) risingQ = risingQ && d.stages[i - 1].target.q <= d.stages[i].target.q;
  const std::string order = !risingQ        ? "the order of least inner peak"
                            : firstOrderFirst ? "the first-order stage first, then by rising Q, so that\n  no inner amplifier peaks above the output"
                                              : "by rising Q";
  out << "\nStages, in cascade order (" << order << "); realised by the exact values:\n";
  out << format("  %-5s %-30s %9s %7s %6s %s\n", "stage", "kind", "f0", "Q", "gain", "realised f0, Q");
  for (std::size_t i = 0; i < d.stages.size(); ++i) {
    const StageValues& s = d.stages[i];
    const bool first = s.target.q == 0;
    std::string realised;
    if (i < poles.size() && d.stages.size() == poles.size()) {
      realised = significant(poles[i].f0Hz, 6) + (first ? "" : " " + qText(poles[i].q, 5));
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

}  // namespace

void writeDesignTextReport(std::ostream& stream, const DesignBuild& b) {
  std::ostringstream out;
  const FilterDesign& d = b.design;
  out << "quorvel-design: " << describeFilter(d) << "\n";
  if (d.figureHz != d.asked.frequencyHz) {  // the delay-normalised Bessel
    // A high-pass's delay has no DC value: its t0 is its low-pass prototype's.
    out << "F = " << significant(d.asked.frequencyHz, 7) << " Hz = 1 / (2 pi t0), t0 the "
        << (d.claim.family == Family::HighPass ? "low-pass prototype's delay at DC;\n  " : "delay at DC; ") << "the "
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
  if (d.claim.mask) out << maskStatement(*d.claim.mask, d.asked.family);
  writeStages(out, b);
  out << "\nSchematic:\n" << cascadeSchematic(d.circuit.whole, d.stages);
  const DesignSections sections = designSections(b);
  // Columns fitted to the parts: a cascade's roles ("stage 5 after-gain feedback resistor")
  // are longer than a table design's, and the values compared with fit in 80 columns beside them.
  const PartColumns columns = fittedPartColumns({&sections.exact, &sections.standard});
  // Six digits realise a design but where a stage's figures rest on small differences of its
  // parts (a Sallen-Key stage of very high gain): then the heading does not say they do.
  const bool realised = sections.exact.figures.stable && sections.exact.figures.worstError <= kExactSetMostError;
  writeValueSet(out, sections.heading, sections.exact, nullptr,
                realised ? "Exact values (ideal op-amps; they realise the design):"
                         : "Exact values (ideal op-amps; to these digits they miss the design):",
                {}, columns);
  writeValueSet(out, sections.heading, sections.standard, &sections.exact,
                "Standard values in " + seriesName(b.standard.name.series) +
                    (sections.series ? seriesChoiceText(*sections.series) : "") +
                    " (of the members near each exact value, the set best found for the whole cascade):",
                {}, columns);
  if (sections.series) out << seriesReachText(*sections.series);
  writeOpAmpSection(out, sections.opAmps, sections.heading, b.built().check.figures.poles.size());
  if (sections.yield) writeYieldSection(out, *sections.yield, sections.tolerances);
  writeToleranceSection(out, sections.heading, sections.tolerances);
  writeSensitivitySection(out, sections.sensitivities, columns);
  writeResponseReport(out, sections.shape, columns);
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    stream << wrapped(line);
  }
}

}  // namespace quorvel
