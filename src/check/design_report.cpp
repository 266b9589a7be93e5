#include "check/design_report.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "check/design_summary.h"
#include "analysis/nodal_analysis.h"
#include "analysis/opamp_needs.h"
#include "console/number_format.h"
#include "design/design_catalogue.h"
#include "design/display_rounding.h"

namespace quorvel {

namespace {

[[gnu::format(printf, 1, 2)]] std::string printed(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string percent(std::optional<double> e) {
  if (!e) return "";
  if (std::isnan(*e)) return "-";
  return printed("%+.1f %%", 100 * *e);
}

std::string flags(const DesignCheck& c) {
  std::string f;
  if (!c.figures.stable) f += "UNSTABLE";
  if (c.off()) f += std::string(f.empty() ? "" : "  ") + "OFF > 5 %";
  return f;
}

const char* familyLegend(Family family) {
  switch (family) {
    case Family::LowPass:
      return "gain at DC; f: the -3 dB point (Butterworth) or the ripple edge (Chebyshev)";
    case Family::HighPass:
      return "gain at infinite frequency; f: the -3 dB point or the ripple edge";
    case Family::BandPass:
      return "gain and f at the peak; Q: f over the -3 dB bandwidth";
    case Family::BandReject:
      return "gain at DC; f: the notch; Q: f over the -3 dB bandwidth";
  }
  return "";
}

bool claimsQ(Family family) { return family == Family::BandPass || family == Family::BandReject; }

}  // namespace

void writeSummary(std::ostream& out, ESeries series) {
  const std::vector<SummaryRow> rows = summaryRows(series);
  const std::string seriesWorst = seriesName(series) + " worst";
  int designs = 0, off = 0, unstable = 0, reached = 0;
  out << "Every design at C = 1 uF and f = 100 Hz (K = 1), ideal op-amps. Error: realised / "
         "claimed - 1.\n";
  out << "exact: whether the exact values reach the label within 0.1 %; " << seriesWorst
      << ": the worst error of the\nexact values snapped to " << seriesName(series) << ".\n";
  out << "GBW: the least gain-bandwidth product of op-amps all alike (A0 100 dB) that keeps\n"
         "every claimed figure within 1 % of its ideal value; it scales with f (at f Hz, f / 100\n"
         "times as much), whatever C is.\n";
  std::size_t next = 0;
  for (const FamilyTable& table : familyTables()) {
    const char* middle = claimsQ(table.family) ? "Q" : "ripple";
    out << "\n" << table.title << " (" << table.designs.size() << " designs): "
        << familyLegend(table.family) << "\n";
    out << printed("%-15s %-20s   %-29s   %s\n", "", "claimed", "realised", "error");
    out << printed("%-15s %6s %6s %6s   %9s %9s %9s   %9s %9s %9s   %5s %9s %9s\n", "label", "gain", middle,
                   "f Hz", "gain", middle, "f Hz", "gain", middle, "f", "exact", seriesWorst.c_str(), "GBW");
    for (std::size_t k = 0; k < table.designs.size(); ++k) {
      const SummaryRow& row = rows[next++];
      const DesignEntry& entry = *row.entry;
      const DesignCheck& c = row.table;
      const DesignFigures& fig = c.figures;
      const std::optional<float> claimedMiddle = claimsQ(entry.family) ? entry.q : entry.rippleDb;
      const std::optional<double> realisedMiddle = claimsQ(entry.family) ? fig.bandQ : fig.rippleDb;
      const std::optional<double> middleError = claimsQ(entry.family) ? c.qError : c.rippleError;
      std::string line = printed("%-15s %6s %6s %6s   %9s %9s %9s   %9s %9s %9s   %5s %9s %9s  %s",
                     std::string(entry.label).c_str(), significant(entry.gain, 4).c_str(),
                     claimedMiddle ? significant(*claimedMiddle, 3).c_str() : "-",
                     significant(kSummaryFrequency, 4).c_str(), significant(fig.gain, 4).c_str(),
                     realisedMiddle ? significant(*realisedMiddle, 4).c_str() : "-",
                     significant(fig.frequencyHz, 5).c_str(), percent(c.gainError).c_str(),
                     middleError ? percent(middleError).c_str() : "-",
                     percent(c.frequencyError).c_str(), row.exactReaches ? "yes" : "NO",
                     std::isfinite(row.seriesWorst) ? printed("%.1f %%", 100 * row.seriesWorst).c_str() : "inf",
                     row.leastGbwHz ? hertzText(*row.leastGbwHz).c_str() : "-",
                     flags(c).c_str());
      while (line.back() == ' ') line.pop_back();
      out << line << "\n";
      ++designs;
      off += c.off() ? 1 : 0;
      unstable += fig.stable ? 0 : 1;
      reached += row.exactReaches ? 1 : 0;
    }
  }
  out << "\n" << designs << " designs: " << off << " OFF > 5 %, " << unstable << " UNSTABLE; exact values reach "
      << "the label in " << reached << ".\n";
}

std::string resultScreenLabel(const CircuitPart& part) {
  if (part.kind == CircuitPart::Kind::Capacitor) return formatNumber(part.value) + "uF";
  return formatNumber(roundForDisplay(part.value)) + "K";
}

namespace {

void writeFigureLine(std::ostream& out, const std::string& name, const std::string& realised,
                     const std::string& claimed, std::optional<double> error) {
  out << printed("  %-18s %-16s", name.c_str(), realised.c_str());
  if (!claimed.empty()) out << printed(" claimed %-12s error %s", claimed.c_str(), percent(error).c_str());
  out << "\n";
}

double dB(double ratio) { return 20 * std::log10(ratio); }

constexpr int kColumnSamples = 8;  // frequencies per plot column

// `marks`: frequencies the plot must not miss (the notch or peak, the poles).
void writeResponse(std::ostream& out, const NodalModel& model, double f, double gain,
                   const std::vector<double>& marks) {
  out << "\nMagnitude response (0 dB rel = the gain above):\n";
  out << printed("  %12s %12s %9s %9s\n", "f Hz", "|H|", "dB", "dB rel");
  for (int k = -6; k <= 6; ++k) {
    const double hz = f * std::pow(10.0, k / 6.0);
    const double m = static_cast<double>(std::abs(model.responseAt(hz)));
    out << printed("  %12s %12s %9.2f %9.2f\n", significant(hz, 6).c_str(),
                   significant(m, 6).c_str(), dB(m), dB(m / gain));
  }

  // The plot: f / 10 to 10 f across, the centre column at f; 3 dB a row down from the top.
  // Each column spans its own stretch of frequency and shows the response's whole range
  // there, so a notch or a peak narrower than a column still shows.
  const double step = 2.0 / (kPlotColumns - 1);  // decades per column
  std::vector<double> lowest(kPlotColumns), highest(kPlotColumns);
  for (int c = 0; c < kPlotColumns; ++c) {
    const double from = -1 + step * (c - 0.5), to = -1 + step * (c + 0.5);
    std::vector<double> hz;
    for (int k = 0; k <= kColumnSamples; ++k) hz.push_back(f * std::pow(10.0, from + (to - from) * k / kColumnSamples));
    for (double m : marks) {
      if (m >= hz.front() && m <= hz.back()) hz.push_back(m);
    }
    lowest[static_cast<std::size_t>(c)] = HUGE_VAL;
    highest[static_cast<std::size_t>(c)] = -HUGE_VAL;
    for (double x : hz) {
      const double v = dB(static_cast<double>(std::abs(model.responseAt(x))));
      lowest[static_cast<std::size_t>(c)] = std::min(lowest[static_cast<std::size_t>(c)], v);
      highest[static_cast<std::size_t>(c)] = std::max(highest[static_cast<std::size_t>(c)], v);
    }
  }
  const double top = 3 * std::ceil(*std::max_element(highest.begin(), highest.end()) / 3);
  out << "\n";
  for (int r = 0; r < kPlotRows; ++r) {
    const double rowTop = top - 3 * r, rowBottom = r == kPlotRows - 1 ? -HUGE_VAL : rowTop - 3;
    std::string line(kPlotColumns, ' ');
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (lowest[c] <= rowTop && highest[c] > rowBottom) {
        line[c] = r == kPlotRows - 1 && highest[c] <= rowTop - 3 ? 'v' : '*';
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << printed("%7.0f dB |", rowTop - 3) << line << "\n";  // a row reads from its label up
  }
  out << "           +" << std::string(kPlotColumns, '-') << "\n";
  const std::string left = significant(f / 10, 6), mid = significant(f, 6), right = significant(10 * f, 6);
  std::string axis(12 + kPlotColumns + 8, ' ');
  axis.replace(12, left.size(), left);
  axis.replace(static_cast<std::size_t>(12 + kPlotColumns / 2 - static_cast<int>(mid.size()) / 2), mid.size(), mid);
  axis.replace(static_cast<std::size_t>(12 + kPlotColumns) - right.size(), right.size(), right);
  while (!axis.empty() && axis.back() == ' ') axis.pop_back();
  out << axis << " Hz\n";
  out << "           (each row: from its label up to 3 dB above; v: lower than the plot)\n";
}

}  // namespace

void writeDesignReport(std::ostream& out, const DesignEntry& entry, float capacitorC,
                       float frequencyHz, const DesignValues& values) {
  const DesignCircuit circuit = buildDesignCircuit(entry, values);
  const DesignCheck c = checkDesign(entry, values, frequencyHz);
  const DesignFigures& fig = c.figures;

  out << entry.label << ": " << describeDesign(entry) << "\n";
  out << "C =" << formatNumber(capacitorC) << "uF, f =" << formatNumber(frequencyHz) << "Hz\n";
  out << "\nComponent values as the result screen shows them:\n";
  for (const CircuitPart& part : circuit.whole.parts) {
    out << printed("  %-4s %-34s %s\n", part.name.c_str(), part.role.c_str(), resultScreenLabel(part).c_str());
  }

  out << "\nRealised with ideal op-amps (values before display rounding):\n";
  const std::string hz = " Hz";
  writeFigureLine(out, "gain", significant(fig.gain, 6), significant(entry.gain, 7), c.gainError);
  writeFigureLine(out, frequencyFigureName(entry), significant(fig.frequencyHz, 6) + hz,
                  significant(frequencyHz, 7) + hz, c.frequencyError);
  if (entry.rippleDb) {
    writeFigureLine(out, "ripple", significant(fig.rippleDb.value_or(NAN), 4) + " dB",
                    significant(*entry.rippleDb, 3) + " dB", c.rippleError);
    writeFigureLine(out, "-3 dB frequency", significant(fig.halfPowerHz.value_or(NAN), 6) + hz, "", {});
  }
  if (entry.q) writeFigureLine(out, "Q", significant(fig.bandQ.value_or(NAN), 5), significant(*entry.q, 3), c.qError);
  if (fig.notchResidual) {
    writeFigureLine(out, "notch residual",
                    significant(*fig.notchResidual, 4) + " (" + printed("%.1f", dB(*fig.notchResidual)) + " dB)",
                    "", {});
  }
  for (std::size_t s = 0; s < fig.poles.size(); ++s) {
    const std::string name = sallenKeyStageCount(entry) > 1 ? "stage " + std::to_string(s + 1) + " poles"
                                                            : "poles";
    writeFigureLine(out, name,
                    "f0 " + significant(fig.poles[s].f0Hz, 6) + " Hz, Q " + significant(fig.poles[s].q, 5) +
                        (fig.poles[s].stable() ? "" : "  UNSTABLE"),
                    "", {});
  }
  out << "  " << (fig.stable ? "stable" : "UNSTABLE: a pole pair lies in the right half-plane")
      << (c.off() ? "; OFF > 5 %" : "") << "\n";

  std::vector<double> marks{fig.frequencyHz};
  for (const PolePair& p : fig.poles) marks.push_back(p.f0Hz);
  writeResponse(out, NodalModel(circuit.whole), frequencyHz, fig.gain, marks);
}

}  // namespace quorvel
