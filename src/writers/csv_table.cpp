#include "writers/csv_table.h"

#include <algorithm>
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

// The step responses: a time and an output column per curve (each curve its own times).
std::string stepTable(const ResponsePlot& plot) {
  std::string t;
  std::size_t rows = 0;
  for (const ResponseCurve& c : plot.curves) {
    t += (t.empty() ? "" : ",") + quoted(c.name + " time s") + "," + quoted(c.name + " step");
    rows = std::max(rows, c.step.size());
  }
  t += "\n";
  for (std::size_t i = 0; i < rows; ++i) {
    for (std::size_t k = 0; k < plot.curves.size(); ++k) {
      const auto& s = plot.curves[k].step;
      t += (k ? "," : "") + (i < s.size() ? number(s[i].first) + "," + number(s[i].second) : std::string(","));
    }
    t += "\n";
  }
  return t;
}

}  // namespace

std::string csvTable(const ResponsePlot& plot) {
  const bool frequencyTable = plot.panels.bode || plot.panels.delay;
  if (!frequencyTable) return stepTable(plot);
  const bool delay = plot.panels.delay;
  std::string t = quoted("frequency Hz");
  for (const ResponseCurve& c : plot.curves) {
    t += "," + quoted(c.name + " |H|") + "," + quoted(c.name + " dB") + "," + quoted(c.name + " phase deg");
    if (delay) t += "," + quoted(c.name + " group delay s");
  }
  if (plot.envelope) t += "," + quoted(plot.envelope->name + " low dB") + "," + quoted(plot.envelope->name + " high dB");
  t += "\n";
  for (std::size_t i = 0; i < plot.hz.size(); ++i) {
    t += number(plot.hz[i]);
    for (const ResponseCurve& c : plot.curves) {
      t += "," + number(c.magnitude[i]) + "," + number(20 * std::log10(c.magnitude[i])) + "," + number(c.phaseDegrees[i]);
      if (delay) t += "," + number(c.groupDelaySeconds[i]);
    }
    if (plot.envelope) {
      const bool levels = !plot.envelope->lowDb.empty();  // none when no build was stable
      t += "," + (levels ? number(plot.envelope->lowDb[i]) : "") + "," + (levels ? number(plot.envelope->highDb[i]) : "");
    }
    t += "\n";
  }
  // Both: the step table after a blank line.
  return plot.panels.step ? t + "\n" + stepTable(plot) : t;
}

}  // namespace quorvel
