/*
 * Builds a whole SVG document in one string: a magnitude panel above a phase panel on a shared
 * logarithmic frequency axis, with a legend to the right. axesFor chooses the ranges from the
 * data, and the Axes it returns turns hertz, decibels and degrees into pixels for everything
 * svgPlot draws. SVG paints in document order, so the grid comes first, then the pass band,
 * envelope, marks, curves and frames. The plot needs at least two different positive frequencies,
 * in rising order, and each curve a magnitude and a phase for every one of them.
 */
#include "check/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

// The two panels and the legend, in pixels.
constexpr double kLeft = 78, kRight = 600;
// SVG's y axis points down, so the top of a panel has the smaller number.
constexpr double kMagnitudeTop = 56, kMagnitudeBottom = 356;
constexpr double kPhaseTop = 400, kPhaseBottom = 580;
constexpr double kLegendLeft = 622;

struct LineStyle {
  const char* colour;
  const char* dashes;  // empty: solid
};
// Colours that differ in lightness as well as hue, and dash patterns that differ too.
constexpr LineStyle kStyles[] = {
    {"#0b4f9c", ""}, {"#c2185b", "9,4"}, {"#2e7d32", "2,3"},
    {"#e65100", "12,3,3,3"}, {"#6a1b9a", "5,5"}, {"#00838f", "1,6"},
};

// Two decimals at most, without trailing zeros: 1.5 gives "1.50" and then "1.5". The stripping
// stops at the decimal point, so "100.00" becomes "100" and not "1". A small negative such as
// -0.001 prints as "-0.00", is cut to "-0" and comes out as "0".
std::string num(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Works on one input character at a time, so the ampersands of the entities it adds are not
// escaped again.
std::string escaped(const std::string& s) {
  std::string e;
  for (char c : s) {
    switch (c) {
      case '&': e += "&amp;"; break;
      case '<': e += "&lt;"; break;
      case '>': e += "&gt;"; break;
      case '"': e += "&quot;"; break;
      default: e += c;
    }
  }
  return e;
}

// 1, 10, 100, 1k, ... 1M; 0.1, 0.01 below 1.
std::string decadeLabel(int exponent) {
  // An exponent of -1 adds no zeros and gives "0.1"; -3 adds two and gives "0.001".
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1";
  const char* suffix[] = {"", "k", "M", "G", "T"};
  // Each group of three decades has one suffix: exponent 5 is group 1 with two zeros left over,
  // "100k". The cap keeps the index inside the array, so 15 gives "1000T".
  const int group = std::min(exponent / 3, 4);
  return "1" + std::string(static_cast<std::size_t>(exponent - 3 * group), '0') + suffix[group];
}

// The ranges of both panels and the mapping from values to pixels. The two ends of each range must
// differ, as the mappings divide by their distance.
struct Axes {
  double logFrom, logTo;  // log10 hertz
  double dbBottom, dbTop, dbStep;
  double phaseBottom, phaseTop, phaseStep;

  // Linear in the logarithm: with an axis from 1 Hz to 10 kHz, 100 Hz is halfway, at 78 + 2 / 4 *
  // 522 = 339. Nothing is clamped, so a frequency off the axis lands outside the panel.
  double x(double hz) const { return kLeft + (std::log10(hz) - logFrom) / (logTo - logFrom) * (kRight - kLeft); }
  double yDb(double db) const {
    return kMagnitudeBottom - (db - dbBottom) / (dbTop - dbBottom) * (kMagnitudeBottom - kMagnitudeTop);
  }
  // A level deeper than the panel shows (or none: |H| of 0, or not a number) is held just below
  // its floor, which the clip hides; one above it just over its top.
  double held(double db) const {
    // The negated comparison also catches NaN, for which every ordering test is false; a plain
    // "less than" would let it through to the coordinates.
    if (!(db > dbBottom - 10)) return dbBottom - 10;
    return std::min(db, dbTop + 10);
  }
  double yPhase(double deg) const {
    return kPhaseBottom - (deg - phaseBottom) / (phaseTop - phaseBottom) * (kPhaseBottom - kPhaseTop);
  }
};

constexpr double kDbShown = 100;  // the magnitude panel's depth at most

Axes axesFor(const ResponsePlot& plot) {
  Axes a{};
  a.logFrom = std::log10(plot.hz.front());
  a.logTo = std::log10(plot.hz.back());
  // Infinities as starting values let the first finite value replace them. If none comes, they
  // remain, and the isfinite tests below put 0 in their place.
  double dbMax = -HUGE_VAL, dbMin = HUGE_VAL, phMax = -HUGE_VAL, phMin = HUGE_VAL;
  auto seeDb = [&](double db) {
    // A magnitude of 0 has a level of minus infinity; skipping it keeps a perfect notch from
    // setting the scale.
    if (std::isfinite(db)) {
      dbMax = std::max(dbMax, db);
      dbMin = std::min(dbMin, db);
    }
  };
  for (const ResponseCurve& c : plot.curves) {
    for (double m : c.magnitude) seeDb(20 * std::log10(m));
    for (double p : c.phaseDegrees) {
      if (std::isfinite(p)) {
        phMax = std::max(phMax, p);
        phMin = std::min(phMin, p);
      }
    }
  }
  if (plot.envelope) {
    // Only the upper edge counts towards the range. The lower one may run below the panel, where
    // held() stops it.
    for (double d : plot.envelope->highDb) seeDb(d);
  }
  if (plot.marks.gainDb) seeDb(*plot.marks.gainDb);
  if (plot.marks.passBand) seeDb(plot.marks.passBand->highDb);
  if (!std::isfinite(dbMax)) dbMax = dbMin = 0;
  // Leaves at least 1 dB above the highest level before rounding up to a multiple of 10: a peak of
  // 0 dB gives a top of 10, and 9.5 dB gives 20.
  a.dbTop = 10 * std::ceil((dbMax + 1) / 10);
  // The lowest level rounded down, but no more than kDbShown below the top: with a top of 10 and a
  // minimum of -143, -150 is raised to -90.
  a.dbBottom = std::max(10 * std::floor(dbMin / 10), a.dbTop - kDbShown);
  // A nearly flat curve still gets two grid steps: at a constant 5 dB the range 0 to 10 is widened
  // to -10 to 10.
  if (a.dbTop - a.dbBottom < 20) a.dbBottom = a.dbTop - 20;
  a.dbStep = 10;
  if (!std::isfinite(phMax)) phMax = phMin = 0;
  a.phaseBottom = 45 * std::floor(phMin / 45);
  a.phaseTop = 45 * std::ceil(phMax / 45);
  // A constant phase of 0 would give a range of no height and a division by zero in yPhase; here
  // it becomes 0 to 90.
  if (a.phaseTop - a.phaseBottom < 90) a.phaseTop = a.phaseBottom + 90;
  const double span = a.phaseTop - a.phaseBottom;
  // The wider the span, the coarser the grid: up to 720 degrees there are at most eight steps.
  a.phaseStep = span <= 360 ? 45 : span <= 720 ? 90 : 180;
  return a;
}

void line(std::string& s, const char* cls, double x1, double y1, double x2, double y2) {
  s += "<line class=\"" + std::string(cls) + "\" x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
       "\" y2=\"" + num(y2) + "\"/>\n";
}

// Only `t` is escaped; the class and the anchor go in as they are, so they must be plain attribute
// text.
void text(std::string& s, const char* cls, double x, double y, const char* anchor, const std::string& t) {
  s += "<text class=\"" + std::string(cls) + "\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor +
       "\">" + escaped(t) + "</text>\n";
}

std::string styleOf(std::size_t i) {
  // The styles repeat after the last one, so the seventh curve looks like the first. Both panels
  // and the legend pass the same index, which is what ties a name to its lines.
  const LineStyle& st = kStyles[i % std::size(kStyles)];
  std::string s = "fill=\"none\" stroke=\"" + std::string(st.colour) + "\" stroke-width=\"2\"";
  if (*st.dashes) s += " stroke-dasharray=\"" + std::string(st.dashes) + "\"";
  return s;
}

}  // namespace

std::string svgPlot(const ResponsePlot& plot) {
  const Axes a = axesFor(plot);
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(kSvgWidth) +
       "\" height=\"" + std::to_string(kSvgHeight) + "\" viewBox=\"0 0 " + std::to_string(kSvgWidth) + " " +
       std::to_string(kSvgHeight) + "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"12\">\n";
  s += "<title>" + escaped(plot.title) + "</title>\n";
  s += "<desc>Magnitude (dB) and phase (degrees) against frequency (Hz, logarithmic).</desc>\n";
  s += "<style type=\"text/css\">\n"
       ".grid-x, .grid-db, .grid-phase { stroke: #c8c8c8; stroke-width: 1 }\n"
       ".minor { stroke: #ececec; stroke-width: 1 }\n"
       ".frame { fill: none; stroke: #000000; stroke-width: 1 }\n"
       ".mark { stroke: #000000; stroke-width: 1.2; stroke-dasharray: 6,3 }\n"
       ".gain { stroke: #555555; stroke-width: 1; stroke-dasharray: 1,2 }\n"
       "</style>\n";
  s += "<defs>\n";
  // The curves and the envelope refer to these two areas by id, so that what runs past a panel's
  // edge is cut off there.
  s += "<clipPath id=\"magnitude-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(kMagnitudeTop) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(kMagnitudeBottom - kMagnitudeTop) + "\"/></clipPath>\n";
  s += "<clipPath id=\"phase-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(kPhaseTop) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(kPhaseBottom - kPhaseTop) + "\"/></clipPath>\n";
  s += "</defs>\n";
  s += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(kSvgWidth) + "\" height=\"" + std::to_string(kSvgHeight) +
       "\" fill=\"#ffffff\"/>\n";
  text(s, "title", (kLeft + kRight) / 2, 28, "middle", plot.title);

  // The frequency grid: every 1 to 9 times a decade; the decades labelled.
  for (int e = static_cast<int>(std::floor(a.logFrom)); e <= static_cast<int>(std::ceil(a.logTo)); ++e) {
    for (int m = 1; m <= 9; ++m) {
      const double hz = m * std::pow(10.0, e), lg = std::log10(hz);
      // The outer loop covers whole decades, so lines beyond the axis are dropped here: from 20
      // Hz, the line at 10 Hz is skipped and the one at 20 Hz is the first. The small margin keeps
      // a line at the very end despite rounding.
      if (lg < a.logFrom - 1e-9 || lg > a.logTo + 1e-9) continue;
      const double x = a.x(hz);
      const char* cls = m == 1 ? "grid-x" : "minor";
      line(s, cls, x, kMagnitudeTop, x, kMagnitudeBottom);
      line(s, cls, x, kPhaseTop, x, kPhaseBottom);
      if (m == 1) text(s, "label-x", x, kPhaseBottom + 16, "middle", decadeLabel(e));
    }
  }
  text(s, "axis", (kLeft + kRight) / 2, kPhaseBottom + 38, "middle", "frequency (Hz)");
  for (double db = a.dbBottom; db <= a.dbTop + 1e-9; db += a.dbStep) {
    line(s, "grid-db", kLeft, a.yDb(db), kRight, a.yDb(db));
    // A text's y is its baseline; 4 pixels further down puts the number about level with its line.
    text(s, "label-db", kLeft - 6, a.yDb(db) + 4, "end", num(db));
  }
  for (double p = a.phaseBottom; p <= a.phaseTop + 1e-9; p += a.phaseStep) {
    line(s, "grid-phase", kLeft, a.yPhase(p), kRight, a.yPhase(p));
    text(s, "label-phase", kLeft - 6, a.yPhase(p) + 4, "end", num(p));
  }
  s += "<text class=\"axis\" transform=\"translate(22," + num((kMagnitudeTop + kMagnitudeBottom) / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">magnitude (dB)</text>\n";
  s += "<text class=\"axis\" transform=\"translate(22," + num((kPhaseTop + kPhaseBottom) / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">phase (degrees)</text>\n";

  // The claimed pass band shaded, and the gain line.
  const ResponseMarks& mk = plot.marks;
  if (mk.passBand) {
    const double yTop = a.yDb(mk.passBand->highDb), yBottom = a.yDb(mk.passBand->lowDb);
    for (const auto& [from, to] : mk.passBand->spansHz) {
      // A span may start at 0 or end at infinity, which have no place on a logarithmic axis; the
      // panel's edge stands in for them.
      const double x0 = from > 0 ? std::max(kLeft, a.x(from)) : kLeft;
      const double x1 = std::isfinite(to) ? std::min(kRight, a.x(to)) : kRight;
      // A span wholly outside the axis ends up with its right end at or before its left, and would
      // give a rectangle of no or negative width.
      if (x1 <= x0) continue;
      s += "<rect class=\"pass-band\" x=\"" + num(x0) + "\" y=\"" + num(yTop) + "\" width=\"" + num(x1 - x0) +
           "\" height=\"" + num(yBottom - yTop) + "\" fill=\"#f2d64b\" fill-opacity=\"0.45\" stroke=\"none\"/>\n";
    }
  }
  if (mk.gainDb) line(s, "gain", kLeft, a.yDb(*mk.gainDb), kRight, a.yDb(*mk.gainDb));
  // An envelope without lower levels has no area to fill. The legend still prints its name,
  // without the swatch.
  const bool envelopeDrawn = plot.envelope && !plot.envelope->lowDb.empty();
  if (envelopeDrawn) {
    std::string pts;
    // The outline runs along the upper edge from left to right and back along the lower edge from
    // right to left, so that it encloses the area without crossing itself. Both edges need a level
    // for each frequency.
    for (std::size_t i = 0; i < plot.hz.size(); ++i) pts += num(a.x(plot.hz[i])) + "," + num(a.yDb(a.held(plot.envelope->highDb[i]))) + " ";
    for (std::size_t i = plot.hz.size(); i-- > 0;) pts += num(a.x(plot.hz[i])) + "," + num(a.yDb(a.held(plot.envelope->lowDb[i]))) + " ";
    pts.pop_back();
    s += "<polygon class=\"envelope\" clip-path=\"url(#magnitude-area)\" points=\"" + pts +
         "\" fill=\"#7a9cc6\" fill-opacity=\"0.35\" stroke=\"#7a9cc6\" stroke-width=\"0.5\"/>\n";
  }
  if (mk.frequencyHz) {
    const double x = a.x(*mk.frequencyHz);
    line(s, "mark", x, kMagnitudeTop, x, kMagnitudeBottom);
    line(s, "mark", x, kPhaseTop, x, kPhaseBottom);
    text(s, "mark-label", x + 4, kMagnitudeTop + 14, "start", mk.frequencyName);
  }

  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    const ResponseCurve& c = plot.curves[i];
    std::string mag, ph;
    for (std::size_t k = 0; k < plot.hz.size(); ++k) {
      const double x = a.x(plot.hz[k]);
      // A magnitude of 0 becomes minus infinity here, and held() turns it into a level that can be
      // drawn.
      const double db = a.held(20 * std::log10(c.magnitude[k]));
      mag += num(x) + "," + num(a.yDb(db)) + " ";
      ph += num(x) + "," + num(a.yPhase(c.phaseDegrees[k])) + " ";
    }
    mag.pop_back();
    ph.pop_back();
    s += "<polyline class=\"magnitude\" clip-path=\"url(#magnitude-area)\" " + styleOf(i) + " points=\"" + mag + "\"/>\n";
    s += "<polyline class=\"phase\" clip-path=\"url(#phase-area)\" " + styleOf(i) + " points=\"" + ph + "\"/>\n";
  }
  // The frames come after the curves, so their lines stay visible where a curve touches the edge.
  s += "<rect class=\"frame\" x=\"" + num(kLeft) + "\" y=\"" + num(kMagnitudeTop) + "\" width=\"" + num(kRight - kLeft) +
       "\" height=\"" + num(kMagnitudeBottom - kMagnitudeTop) + "\"/>\n";
  s += "<rect class=\"frame\" x=\"" + num(kLeft) + "\" y=\"" + num(kPhaseTop) + "\" width=\"" + num(kRight - kLeft) +
       "\" height=\"" + num(kPhaseBottom - kPhaseTop) + "\"/>\n";

  // The legend.
  s += "<g class=\"legend\">\n";
  // The height of the next legend entry. Each entry moves it down by 20, so those that are absent
  // leave no gap.
  double y = kMagnitudeTop + 8;
  for (std::size_t i = 0; i < plot.curves.size(); ++i, y += 20) {
    s += "<line x1=\"" + num(kLegendLeft) + "\" y1=\"" + num(y) + "\" x2=\"" + num(kLegendLeft + 34) + "\" y2=\"" +
         num(y) + "\" " + styleOf(i) + "/>\n";
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", plot.curves[i].name);
  }
  if (plot.envelope) {
    if (envelopeDrawn) {
      s += "<rect x=\"" + num(kLegendLeft) + "\" y=\"" + num(y - 6) +
           "\" width=\"34\" height=\"12\" fill=\"#7a9cc6\" fill-opacity=\"0.35\" stroke=\"#7a9cc6\" stroke-width=\"0.5\"/>\n";
    }
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", plot.envelope->name);
    y += 20;
  }
  if (mk.frequencyHz) {
    line(s, "mark", kLegendLeft, y, kLegendLeft + 34, y);
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", "claimed frequency");
    y += 20;
  }
  if (mk.gainDb) {
    line(s, "gain", kLegendLeft, y, kLegendLeft + 34, y);
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", "claimed gain " + num(*mk.gainDb) + " dB");
    y += 20;
  }
  if (mk.passBand) {
    s += "<rect x=\"" + num(kLegendLeft) + "\" y=\"" + num(y - 6) +
         "\" width=\"34\" height=\"12\" fill=\"#f2d64b\" fill-opacity=\"0.45\"/>\n";
    // The last entry does not advance y; one added after it would have to do so here first.
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", mk.passBand->name);
  }
  s += "</g>\n</svg>\n";
  return s;
}

}  // namespace quorvel
