#include "check/csv_table.h"

#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

// A figure that is not a finite number (the dB of an |H| of 0, a level no build gave) is an
// empty cell.
std::string number(double x) {
  if (!std::isfinite(x)) return {};
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", x);
  return text;
}

std::string quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

}  // namespace

std::string csvTable(const ResponsePlot& plot) {
  std::string t = quoted("frequency Hz");
  for (const ResponseCurve& c : plot.curves) {
    t += "," + quoted(c.name + " |H|") + "," + quoted(c.name + " dB") + "," + quoted(c.name + " phase deg");
  }
  if (plot.envelope) t += "," + quoted(plot.envelope->name + " low dB") + "," + quoted(plot.envelope->name + " high dB");
  t += "\n";
  for (std::size_t i = 0; i < plot.hz.size(); ++i) {
    t += number(plot.hz[i]);
    for (const ResponseCurve& c : plot.curves) {
      t += "," + number(c.magnitude[i]) + "," + number(20 * std::log10(c.magnitude[i])) + "," + number(c.phaseDegrees[i]);
    }
    if (plot.envelope) {
      const bool levels = !plot.envelope->lowDb.empty();  // none when no build was stable
      t += "," + (levels ? number(plot.envelope->lowDb[i]) : "") + "," + (levels ? number(plot.envelope->highDb[i]) : "");
    }
    t += "\n";
  }
  return t;
}

}  // namespace quorvel
