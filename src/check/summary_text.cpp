/*
 * Prints the summary of all designs as a plain text table, family by family, with a closing line
 * of counts. writeNarrowSummary takes the rows from summaryRows and walks them in step with
 * familyTables, and rowLine turns each into one line. The small formatters shorten the figures to
 * fit the fixed columns of kRowFormat, which the heading shares with the rows.
 */
#include "check/summary_text.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "analysis/design_check.h"
#include "check/design_summary.h"
#include "design/design_catalogue.h"

namespace quorvel {

namespace {

// Column widths: every line of the summary, flags included, stays within 80 columns.
constexpr const char* kRowFormat = "%-15s %3s %3s %4s %5s %4s %5s %5s %5s %3s %4s";

template <typename... Args>
std::string printed(const char* format, Args... args) {
  // snprintf cuts longer text off at 159 characters. The arguments go through C varargs, so
  // strings must be passed as char pointers.
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Three significant digits in at most five characters: "4.09", "0.512", "797", "9e-5".
std::string compact(double x) {
  std::string s = significant(x, 3);
  if (s.find('e') == std::string::npos) return s;
  s = printed("%.0e", x);  // "9e-05": the exponent without its zeros
  const std::size_t e = s.find('e');
  // Takes the exponent apart to shorten it: "9e-05" gives the sign '-' and the digits "05", which
  // become "5", so the result is "9e-5". A plus sign is dropped, and "1e+06" becomes "1e6". The
  // loop keeps the last digit, even if it is a zero.
  std::string exponent = s.substr(e + 1);
  const char sign = exponent[0];
  exponent = exponent.substr(1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return s.substr(0, e) + "e" + (sign == '-' ? "-" : "") + exponent;
}

// An error in per cent: one decimal below 100 %, none from there ("+2.2", "-15.1", "+5513").
std::string percentText(std::optional<double> e) {
  // No error to state leaves the column blank, whereas an error that is not a number shows as a
  // dash.
  if (!e) return "";
  if (std::isnan(*e)) return "-";
  const double p = 100 * *e;
  // The limit is 99.95 because one decimal would round anything from there up to 100.0: an error
  // of 0.9996 prints as "+100", not "+100.0".
  return std::fabs(p) < 99.95 ? printed("%+.1f", p) : printed("%+.0f", p);
}

// A GBW without its unit's "Hz": "2.69k", "1.2M".
std::string gbwText(double hz) {
  std::string s;
  // Dropping the space and the letters of the unit leaves the prefix in place: "2.69 kHz" becomes
  // "2.69k".
  for (char c : hertzText(hz)) {
    if (c != ' ' && c != 'H' && c != 'z') s += c;
  }
  return s;
}

// Decides what the middle column of each group holds, for the headings and the rows alike: Q for
// these two families, ripple for the others.
bool claimsQ(Family family) { return family == Family::BandPass || family == Family::BandReject; }

const char* familyLegend(Family family) {
  switch (family) {
    case Family::LowPass: return "gain at DC; f: the -3 dB point or the ripple edge";
    case Family::HighPass: return "gain at high f; f: the -3 dB point or the ripple edge";
    case Family::BandPass: return "gain and f at the peak; Q: f over the -3 dB bandwidth";
    case Family::BandReject: return "gain at DC; f: the notch; Q: f over the -3 dB width";
  }
  return "";
}

std::string rowLine(const SummaryRow& row, const std::string& seriesWorst) {
  const DesignEntry& entry = *row.entry;
  const DesignCheck& c = row.table;
  const DesignFigures& fig = c.figures;
  const bool q = claimsQ(entry.family);
  const std::optional<float> claimedMiddle = q ? entry.q : entry.rippleDb;
  const std::optional<double> realisedMiddle = q ? fig.bandQ : fig.rippleDb;
  // The temporary strings behind these c_str() calls live until the whole statement ends, so the
  // pointers remain valid while printed() copies from them.
  std::string line = printed(
      kRowFormat, std::string(entry.label).c_str(), significant(entry.gain, 3).c_str(),
      claimedMiddle ? significant(*claimedMiddle, 3).c_str() : "-", compact(fig.gain).c_str(),
      realisedMiddle ? compact(*realisedMiddle).c_str() : "-", compact(fig.frequencyHz).c_str(),
      percentText(c.gainError).c_str(), percentText(q ? c.qError : c.rippleError).c_str(),
      percentText(c.frequencyError).c_str(), row.exactReaches ? "yes" : "NO", seriesWorst.c_str());
  // An unstable design has no GBW: its flag stands in that column.
  if (row.leastGbwHz || fig.stable) line += printed(" %5s", row.leastGbwHz ? gbwText(*row.leastGbwHz).c_str() : "-");
  if (!fig.stable) line += " UNSTABLE";
  if (c.off()) line += " OFF";
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

void writeNarrowSummary(std::ostream& out, ESeries series) {
  const std::vector<SummaryRow> rows = summaryRows(series);
  const std::string name = seriesName(series);
  out << "Every design at C = 1 uF and f = 100 Hz (K = 1) with ideal op-amps: each claims\n"
         "f = 100 Hz. error: realised / claimed - 1, in per cent. exact: whether the exact\n"
         "values reach the label within 0.1 %. "
      << name << ": the worst error (per cent) of those\n"
         "values snapped to "
      << name
      << ". GBW: the least gain-bandwidth product of op-amps all\n"
         "alike (A0 100 dB) that keeps every claimed figure within 1 %; it scales with f\n"
         "(at f Hz, f / 100 times as much). OFF: an error beyond 5 %. UNSTABLE: a pole\n"
         "pair in the right half-plane. --wide: the figures to more digits, wider lines.\n";
  int designs = 0, off = 0, unstable = 0, reached = 0;
  // Runs on through all families and is not reset between tables, so summaryRows must give its
  // rows in the order of familyTables, with one for each design there.
  std::size_t next = 0;
  for (const FamilyTable& table : familyTables()) {
    const bool q = claimsQ(table.family);
    out << "\n" << table.title << " (" << table.designs.size() << " designs): " << familyLegend(table.family) << "\n";
    out << printed("%-15s %-7s %-14s %-17s %s\n", "", "claimed", "realised", "error %", "exact");
    std::string heading = printed(kRowFormat, "label", "gain", q ? "Q" : "rip", "gain", q ? "Q" : "rip", "f Hz",
                                  "gain", q ? "Q" : "rip", "f", "", name.c_str());
    out << heading << printed(" %5s", "GBW") << "\n";
    for (std::size_t k = 0; k < table.designs.size(); ++k) {
      const SummaryRow& row = rows[next++];
      // Unsigned and in per cent: 0.0512 prints as "5.1". A value that is not finite prints as
      // "inf".
      const std::string worst = std::isfinite(row.seriesWorst) ? printed("%.1f", 100 * row.seriesWorst) : "inf";
      out << rowLine(row, worst) << "\n";
      ++designs;
      // The tallies are independent of each other: a design that is both off and unstable counts
      // in both.
      off += row.table.off() ? 1 : 0;
      unstable += row.table.figures.stable ? 0 : 1;
      reached += row.exactReaches ? 1 : 0;
    }
  }
  out << "\n" << designs << " designs: " << off << " OFF > 5 %, " << unstable << " UNSTABLE; exact values reach "
      << "the label in " << reached << ".\n";
}

}  // namespace quorvel
