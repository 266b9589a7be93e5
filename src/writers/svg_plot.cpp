#include "writers/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvel {

namespace {

// The two panels and the legend, in pixels.
constexpr double kLeft = 78, kRight = 600;
constexpr double kMagnitudeTop = 56, kMagnitudeBottom = 356;
constexpr double kPhaseTop = 400, kPhaseBottom = 580;
constexpr double kLegendLeft = 622;

// Curves that coincide, as a repaired design's sets mostly do, are drawn one over the other,
// each narrower than the one before and with gaps in its dashes: the first is a wide solid
// band, the second a lighter dashed line down its middle, the third a dark one down the
// second's, so every curve shows where they coincide. Colours differ in lightness as well as
// hue (next to one another above all), and the dash patterns differ too, so that a
// black-and-white print tells them apart where they do not.
struct LineStyle {
  const char* colour;
  const char* width;
  const char* dashes;  // empty: solid
};
constexpr LineStyle kStyles[] = {
    {"#2f6db5", "6.5", ""},          {"#ff7f0e", "3.5", "12,5"},     {"#14451a", "2", "3,2"},
    {"#e91e63", "1.5", "8,3,2,3"},   {"#4a148c", "1.25", "1.5,3"},   {"#00acc1", "1", "10,3"},
};

std::string num(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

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
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1";
  const char* suffix[] = {"", "k", "M", "G", "T"};
  const int group = std::min(exponent / 3, 4);
  return "1" + std::string(static_cast<std::size_t>(exponent - 3 * group), '0') + suffix[group];
}

// m x 10^e hertz as a grid label: "400", "2k", "30k", "1M".
std::string hertzLabel(int m, int e) {
  if (m == 1) return decadeLabel(e);
  if (e < 0) return num(m * std::pow(10.0, e));
  const char* suffix[] = {"", "k", "M", "G", "T"};
  const int group = std::min(e / 3, 4);
  return std::to_string(m) + std::string(static_cast<std::size_t>(e - 3 * group), '0') + suffix[group];
}

// Whether a grid from `from` to `to` every `step` ends, in at most a few hundred lines: a
// step of 0 (a panel with nothing in it), one lost against its start, or an end that is not a
// number would have the grid's loop run for ever.
bool gridEnds(double from, double to, double step) {
  constexpr double kMostLines = 500;
  return std::isfinite(from) && std::isfinite(to) && std::isfinite(step) && step > 0 &&
         (to - from) / step <= kMostLines && step > 1e-9 * std::max(std::fabs(from), std::fabs(to));
}

// The first and last decade of a logarithmic grid from 10^logFrom to 10^logTo; none (the first
// after the last) when an end is not a number.
bool decadesEnd(double logFrom, double logTo) {
  return std::isfinite(logFrom) && std::isfinite(logTo) && std::fabs(logFrom) < 400 && std::fabs(logTo) < 400;
}
int firstDecade(double logFrom, double logTo) {
  return decadesEnd(logFrom, logTo) ? static_cast<int>(std::floor(logFrom)) : 1;
}
int lastDecade(double logFrom, double logTo) {
  return decadesEnd(logFrom, logTo) ? static_cast<int>(std::ceil(logTo)) : 0;
}

struct Axes {
  double logFrom, logTo;  // log10 hertz
  double dbBottom, dbTop, dbStep;
  double phaseBottom, phaseTop, phaseStep;

  double x(double hz) const { return kLeft + (std::log10(hz) - logFrom) / (logTo - logFrom) * (kRight - kLeft); }
  double yDb(double db) const {
    return kMagnitudeBottom - (db - dbBottom) / (dbTop - dbBottom) * (kMagnitudeBottom - kMagnitudeTop);
  }
  // A level deeper than the panel shows (or none: |H| of 0, or not a number) is held just below
  // its floor, which the clip hides; one above it just over its top.
  double held(double db) const {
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
  double dbMax = -HUGE_VAL, dbMin = HUGE_VAL, phMax = -HUGE_VAL, phMin = HUGE_VAL;
  auto seeDb = [&](double db) {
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
    for (double d : plot.envelope->highDb) seeDb(d);
  }
  if (plot.marks.gainDb) seeDb(*plot.marks.gainDb);
  if (plot.marks.passBand) seeDb(plot.marks.passBand->highDb);
  if (plot.marks.stopBand) seeDb(plot.marks.stopBand->ceilingDb);
  if (plot.marks.rejectionDb && plot.marks.gainDb) seeDb(*plot.marks.gainDb - *plot.marks.rejectionDb);
  if (!std::isfinite(dbMax)) dbMax = dbMin = 0;
  a.dbTop = 10 * std::ceil((dbMax + 1) / 10);
  a.dbBottom = std::max(10 * std::floor(dbMin / 10), a.dbTop - kDbShown);
  if (a.dbTop - a.dbBottom < 20) a.dbBottom = a.dbTop - 20;
  a.dbStep = 10;
  if (!std::isfinite(phMax)) phMax = phMin = 0;
  a.phaseBottom = 45 * std::floor(phMin / 45);
  a.phaseTop = 45 * std::ceil(phMax / 45);
  if (a.phaseTop - a.phaseBottom < 90) a.phaseTop = a.phaseBottom + 90;
  const double span = a.phaseTop - a.phaseBottom;
  a.phaseStep = span <= 360 ? 45 : span <= 720 ? 90 : 180;
  return a;
}

void line(std::string& s, const char* cls, double x1, double y1, double x2, double y2) {
  s += "<line class=\"" + std::string(cls) + "\" x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
       "\" y2=\"" + num(y2) + "\"/>\n";
}

// The rejection a notch is asked for: a dashed red line, styled in place (the style sheet
// serves every plot).
void rejectionLine(std::string& s, double x1, double y1, double x2, double y2) {
  s += "<line class=\"rejection\" x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) +
       "\" stroke=\"#d9534f\" stroke-width=\"1.5\" stroke-dasharray=\"4,2\"/>\n";
}

void text(std::string& s, const char* cls, double x, double y, const char* anchor, const std::string& t) {
  s += "<text class=\"" + std::string(cls) + "\" x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor +
       "\">" + escaped(t) + "</text>\n";
}

// The style of the i-th curve, in every panel and in the legend's swatch; past the last style
// the colours and dashes come round again at the narrowest width.
std::string styleOf(std::size_t i) {
  const LineStyle& st = kStyles[i % std::size(kStyles)];
  const char* width = kStyles[std::min(i, std::size(kStyles) - 1)].width;
  std::string s = "fill=\"none\" stroke=\"" + std::string(st.colour) + "\" stroke-width=\"" + width + "\"";
  if (*st.dashes) s += " stroke-dasharray=\"" + std::string(st.dashes) + "\"";
  return s;
}

// The document's opening: the svg element of this height, its title and description, and the
// classes every panel uses.
std::string documentStart(const ResponsePlot& plot, int height, const std::string& description) {
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(kSvgWidth) +
       "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kSvgWidth) + " " +
       std::to_string(height) + "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"12\">\n";
  s += "<title>" + escaped(plot.title) + "</title>\n";
  s += "<desc>" + description + "</desc>\n";
  s += "<style type=\"text/css\">\n"
       ".grid-x, .grid-db, .grid-phase, .grid-panel { stroke: #c8c8c8; stroke-width: 1 }\n"
       ".minor { stroke: #ececec; stroke-width: 1 }\n"
       ".frame { fill: none; stroke: #000000; stroke-width: 1 }\n"
       ".mark { stroke: #000000; stroke-width: 1.2; stroke-dasharray: 6,3 }\n"
       ".gain { stroke: #555555; stroke-width: 1; stroke-dasharray: 1,2 }\n"

       "</style>\n";
  return s;
}

// The Bode plot's elements, in the top kBodeHeight pixels (the pass band's panel below them).
std::string bodeElements(const ResponsePlot& plot) {
  const Axes a = axesFor(plot);
  std::string s;
  s += "<defs>\n";
  s += "<clipPath id=\"magnitude-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(kMagnitudeTop) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(kMagnitudeBottom - kMagnitudeTop) + "\"/></clipPath>\n";
  s += "<clipPath id=\"phase-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(kPhaseTop) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(kPhaseBottom - kPhaseTop) + "\"/></clipPath>\n";
  s += "</defs>\n";
  s += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(kSvgWidth) + "\" height=\"" + std::to_string(kSvgHeight) +
       "\" fill=\"#ffffff\"/>\n";
  text(s, "title", (kLeft + kRight) / 2, 28, "middle", plot.title);

  // The frequency grid: every 1 to 9 times a decade; the decades labelled.
  for (int e = firstDecade(a.logFrom, a.logTo); e <= lastDecade(a.logFrom, a.logTo); ++e) {
    for (int m = 1; m <= 9; ++m) {
      const double hz = m * std::pow(10.0, e), lg = std::log10(hz);
      if (lg < a.logFrom - 1e-9 || lg > a.logTo + 1e-9) continue;
      const double x = a.x(hz);
      const char* cls = m == 1 ? "grid-x" : "minor";
      line(s, cls, x, kMagnitudeTop, x, kMagnitudeBottom);
      line(s, cls, x, kPhaseTop, x, kPhaseBottom);
      if (m == 1) text(s, "label-x", x, kPhaseBottom + 16, "middle", decadeLabel(e));
    }
  }
  text(s, "axis", (kLeft + kRight) / 2, kPhaseBottom + 38, "middle", "frequency (Hz)");
  for (double db = a.dbBottom; gridEnds(a.dbBottom, a.dbTop, a.dbStep) && db <= a.dbTop + 1e-9; db += a.dbStep) {
    line(s, "grid-db", kLeft, a.yDb(db), kRight, a.yDb(db));
    text(s, "label-db", kLeft - 6, a.yDb(db) + 4, "end", num(db));
  }
  for (double p = a.phaseBottom; gridEnds(a.phaseBottom, a.phaseTop, a.phaseStep) && p <= a.phaseTop + 1e-9;
       p += a.phaseStep) {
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
      const double x0 = from > 0 ? std::max(kLeft, a.x(from)) : kLeft;
      const double x1 = std::isfinite(to) ? std::min(kRight, a.x(to)) : kRight;
      if (x1 <= x0) continue;
      s += "<rect class=\"pass-band\" x=\"" + num(x0) + "\" y=\"" + num(yTop) + "\" width=\"" + num(x1 - x0) +
           "\" height=\"" + num(yBottom - yTop) + "\" fill=\"#f2d64b\" fill-opacity=\"0.45\" stroke=\"none\"/>\n";
    }
  }
  if (mk.stopBand) {
    // What the mask forbids: every level above its ceiling over the stop band, shaded.
    const auto& [from, to] = mk.stopBand->spanHz;
    const double x0 = from > 0 ? std::max(kLeft, a.x(from)) : kLeft;
    const double x1 = std::isfinite(to) ? std::min(kRight, a.x(to)) : kRight;
    const double yCeiling = std::min(kMagnitudeBottom, a.yDb(mk.stopBand->ceilingDb));
    if (x1 > x0 && yCeiling > kMagnitudeTop) {
      s += "<rect class=\"stop-band\" x=\"" + num(x0) + "\" y=\"" + num(kMagnitudeTop) + "\" width=\"" + num(x1 - x0) +
           "\" height=\"" + num(yCeiling - kMagnitudeTop) + "\" fill=\"#d9534f\" fill-opacity=\"0.18\" stroke=\"#d9534f\"/>\n";
    }
  }
  if (mk.gainDb && mk.rejectionDb && mk.frequencyHz) {
    const double y = a.yDb(*mk.gainDb - *mk.rejectionDb);
    if (y < kMagnitudeBottom) rejectionLine(s, a.x(*mk.frequencyHz / 1.5), y, a.x(*mk.frequencyHz * 1.5), y);
  }
  if (mk.gainDb) line(s, "gain", kLeft, a.yDb(*mk.gainDb), kRight, a.yDb(*mk.gainDb));
  const bool envelopeDrawn = plot.envelope && !plot.envelope->lowDb.empty();
  if (envelopeDrawn) {
    std::string pts;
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
    // Above the frame, where no grid line or curve runs.
    text(s, "mark-label", x, kMagnitudeTop - 6, "middle", mk.frequencyName);
  }

  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    const ResponseCurve& c = plot.curves[i];
    std::string mag, ph;
    for (std::size_t k = 0; k < plot.hz.size(); ++k) {
      const double x = a.x(plot.hz[k]);
      const double db = a.held(20 * std::log10(c.magnitude[k]));
      mag += num(x) + "," + num(a.yDb(db)) + " ";
      ph += num(x) + "," + num(a.yPhase(c.phaseDegrees[k])) + " ";
    }
    mag.pop_back();
    ph.pop_back();
    s += "<polyline class=\"magnitude\" clip-path=\"url(#magnitude-area)\" " + styleOf(i) + " points=\"" + mag + "\"/>\n";
    s += "<polyline class=\"phase\" clip-path=\"url(#phase-area)\" " + styleOf(i) + " points=\"" + ph + "\"/>\n";
  }
  s += "<rect class=\"frame\" x=\"" + num(kLeft) + "\" y=\"" + num(kMagnitudeTop) + "\" width=\"" + num(kRight - kLeft) +
       "\" height=\"" + num(kMagnitudeBottom - kMagnitudeTop) + "\"/>\n";
  s += "<rect class=\"frame\" x=\"" + num(kLeft) + "\" y=\"" + num(kPhaseTop) + "\" width=\"" + num(kRight - kLeft) +
       "\" height=\"" + num(kPhaseBottom - kPhaseTop) + "\"/>\n";

  // The legend.
  s += "<g class=\"legend\">\n";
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
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", mk.passBand->name);
    y += 20;
  }
  if (mk.stopBand) {
    s += "<rect x=\"" + num(kLegendLeft) + "\" y=\"" + num(y - 6) +
         "\" width=\"34\" height=\"12\" fill=\"#d9534f\" fill-opacity=\"0.18\" stroke=\"#d9534f\"/>\n";
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", mk.stopBand->name);
    y += 20;
  }
  if (mk.rejectionDb && mk.gainDb) {
    rejectionLine(s, kLegendLeft, y, kLegendLeft + 34, y);
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start", "rejection asked " + num(*mk.rejectionDb) + " dB");
  }
  s += "</g>\n";
  return s;
}

// A value's tick step: 1, 2 or 5 times a power of ten, about `span` / 5.
double niceStep(double span) {
  const double raw = span / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// A time or delay in the unit that suits `scale`: the factor and its name.
std::pair<double, const char*> secondsUnit(double scale) {
  if (scale >= 1) return {1, "s"};
  if (scale >= 1e-3) return {1e3, "ms"};
  return {1e6, "us"};
}

constexpr double kPanelHeight = 300;  // each added panel, plot area 200 px high
constexpr double kBodeHeight = 640;   // magnitude and phase
constexpr double kPanelPlotTop = 40, kPanelPlotBottom = 240;

// One added panel at `top`: the group delay against frequency (logarithmic, the Bode plot's
// grid) or the step response against time, one curve per set in the Bode plot's styles, with
// its own frame, grid and legend.
void addPanel(std::string& s, const ResponsePlot& plot, double top, bool delay, const std::string& id) {
  const double y0 = top + kPanelPlotTop, y1 = top + kPanelPlotBottom;
  std::vector<std::vector<std::pair<double, double>>> series;
  double xMax = 0, yMin = 0, yMax = 0;
  for (const ResponseCurve& c : plot.curves) {
    std::vector<std::pair<double, double>> points;
    if (delay) {
      for (std::size_t k = 0; k < plot.hz.size() && k < c.groupDelaySeconds.size(); ++k) {
        if (std::isfinite(c.groupDelaySeconds[k])) points.push_back({plot.hz[k], c.groupDelaySeconds[k]});
      }
    } else {
      for (const auto& [t, y] : c.step) {
        if (std::isfinite(t) && std::isfinite(y)) points.push_back({t, y});
      }
    }
    for (const auto& [x, y] : points) {
      xMax = std::max(xMax, x);
      yMin = std::min(yMin, y);
      yMax = std::max(yMax, y);
    }
    series.push_back(std::move(points));
  }
  if (!(yMax > yMin)) yMax = yMin + 1;
  const double yStep = niceStep(yMax - yMin);
  yMin = yStep * std::floor(yMin / yStep);
  yMax = yStep * std::ceil(yMax / yStep);
  const Axes a = axesFor(plot);
  auto xOf = [&](double x) { return delay ? a.x(x) : kLeft + x / xMax * (kRight - kLeft); };
  auto yOf = [&](double y) { return y1 - (y - yMin) / (yMax - yMin) * (y1 - y0); };
  const auto [yScale, yUnit] = secondsUnit(std::max(std::fabs(yMin), std::fabs(yMax)));
  s += "<g class=\"" + id + "-panel\">\n";
  s += "<defs><clipPath id=\"" + id + "-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(y0) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(y1 - y0) + "\"/></clipPath></defs>\n";
  if (delay) {
    for (int e = firstDecade(a.logFrom, a.logTo); e <= lastDecade(a.logFrom, a.logTo); ++e) {
      for (int m = 1; m <= 9; ++m) {
        const double hz = m * std::pow(10.0, e), lg = std::log10(hz);
        if (lg < a.logFrom - 1e-9 || lg > a.logTo + 1e-9) continue;
        line(s, m == 1 ? "grid-panel" : "minor", a.x(hz), y0, a.x(hz), y1);
        if (m == 1) text(s, "label-panel-x", a.x(hz), y1 + 16, "middle", decadeLabel(e));
      }
    }
    text(s, "axis", (kLeft + kRight) / 2, y1 + 38, "middle", "frequency (Hz)");
  } else {
    const double xStep = niceStep(xMax);
    const auto [xScale, xUnit] = secondsUnit(xMax);
    for (double t = 0; gridEnds(0, xMax, xStep) && t <= xMax * (1 + 1e-9); t += xStep) {
      line(s, "grid-panel", xOf(t), y0, xOf(t), y1);
      text(s, "label-panel-x", xOf(t), y1 + 16, "middle", num(t * xScale));
    }
    text(s, "axis", (kLeft + kRight) / 2, y1 + 38, "middle", std::string("time (") + xUnit + ")");
  }
  for (double y = yMin; gridEnds(yMin, yMax, yStep) && y <= yMax + 1e-9 * yStep; y += yStep) {
    line(s, "grid-panel", kLeft, yOf(y), kRight, yOf(y));
    text(s, "label-panel-y", kLeft - 6, yOf(y) + 4, "end", num((delay ? yScale : 1) * y));
  }
  const std::string name = delay ? std::string("group delay (") + yUnit + ")" : "output for a unit step";
  s += "<text class=\"axis\" transform=\"translate(22," + num((y0 + y1) / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
       name + "</text>\n";
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (series[i].empty()) continue;
    std::string pts;
    for (const auto& [x, y] : series[i]) pts += num(xOf(x)) + "," + num(yOf(y)) + " ";
    pts.pop_back();
    s += "<polyline class=\"" + id + "\" clip-path=\"url(#" + id + "-area)\" " + styleOf(i) + " points=\"" + pts + "\"/>\n";
  }
  // A set without a curve (no step response for an unstable one) says so in the legend; a
  // panel with no curve at all in its middle.
  const bool none = std::all_of(series.begin(), series.end(), [](const auto& p) { return p.empty(); });
  const char* why = delay ? "no finite delay" : "unstable, no step response";
  if (none) text(s, "panel-note", (kLeft + kRight) / 2, (y0 + y1) / 2, "middle", std::string("none: ") + why);
  s += "<rect class=\"frame\" x=\"" + num(kLeft) + "\" y=\"" + num(y0) + "\" width=\"" + num(kRight - kLeft) +
       "\" height=\"" + num(y1 - y0) + "\"/>\n";
  double y = y0 + 8;
  for (std::size_t i = 0; i < plot.curves.size(); ++i, y += 20) {
    s += "<line x1=\"" + num(kLegendLeft) + "\" y1=\"" + num(y) + "\" x2=\"" + num(kLegendLeft + 34) + "\" y2=\"" +
         num(y) + "\" " + styleOf(i) + "/>\n";
    text(s, "legend-name", kLegendLeft + 42, y + 4, "start",
         plot.curves[i].name + (series[i].empty() ? std::string(" (") + why + ")" : ""));
  }
  s += "</g>\n";
}

// The pass band close up, below the phase: the magnitude over the pass band's frequencies
// (from a third of its lowest edge to three times its highest, within the plot's range) and
// over 5 dB about the claimed gain (more for a ripple band), so that a spread of a few per
// cent, the envelope's, stands tens of pixels apart.
void addPassBandPanel(std::string& s, const ResponsePlot& plot, double top) {
  const ResponseMarks& mk = plot.marks;
  const double y0 = top + kPanelPlotTop, y1 = top + kPanelPlotBottom;
  const double gain = mk.gainDb.value_or(0);
  const double ripple = mk.passBand ? mk.passBand->highDb - mk.passBand->lowDb : 0;
  const double dbTop = std::ceil(gain + (mk.passBand && mk.passBand->lowDb == gain ? ripple : 0) + 1);
  // A notch's close-up reaches down past the rejection asked, on a coarser grid.
  const bool notch = mk.rejectionDb.has_value();
  const double dbBottom = notch ? 10 * std::floor((gain - *mk.rejectionDb - 10) / 10) : std::floor(gain - 4);
  const double dbGrid = notch ? 10 : 1;
  double lo = plot.hz.front(), hi = plot.hz.back();
  if (mk.passBand && !mk.passBand->spansHz.empty()) {
    double from = HUGE_VAL, to = 0;
    for (const auto& [a, b] : mk.passBand->spansHz) {
      if (a > 0) from = std::min(from, a);
      if (std::isfinite(b)) to = std::max(to, b);
      if (a > 0) to = std::max(to, a);
      if (std::isfinite(b)) from = std::min(from, b);
    }
    // A band between two edges (band-pass) over five of its widths, log-symmetric; a band
    // from or to an edge from a third of it to three times it.
    const bool between = mk.passBand->spansHz.size() == 1 && mk.passBand->spansHz[0].first > 0 &&
                         std::isfinite(mk.passBand->spansHz[0].second);
    const double widen = between ? std::pow(to / from, 2) : 3;
    if (std::isfinite(from)) lo = std::max(lo, from / widen);
    if (to > 0) hi = std::min(hi, to * widen);
  }
  const double lgLo = std::log10(lo), lgHi = std::log10(hi);
  auto xOf = [&](double hz) { return kLeft + (std::log10(hz) - lgLo) / (lgHi - lgLo) * (kRight - kLeft); };
  auto yOf = [&](double db) { return y1 - (db - dbBottom) / (dbTop - dbBottom) * (y1 - y0); };
  s += "<g class=\"pass-band-panel\">\n";
  s += "<defs><clipPath id=\"pass-band-area\"><rect x=\"" + num(kLeft) + "\" y=\"" + num(y0) + "\" width=\"" +
       num(kRight - kLeft) + "\" height=\"" + num(y1 - y0) + "\"/></clipPath></defs>\n";
  text(s, "panel-title", kLeft, y0 - 8, "start", notch ? "the notch close up" : "the pass band close up");
  for (int e = firstDecade(lgLo, lgHi); e <= lastDecade(lgLo, lgHi); ++e) {
    for (int m = 1; m <= 9; ++m) {
      const double hz = m * std::pow(10.0, e), lg = std::log10(hz);
      if (lg < lgLo - 1e-9 || lg > lgHi + 1e-9) continue;
      line(s, m == 1 ? "grid-panel" : "minor", xOf(hz), y0, xOf(hz), y1);
      if (m == 1 || lgHi - lgLo < 1.2) text(s, "label-panel-x", xOf(hz), y1 + 16, "middle", hertzLabel(m, e));
    }
  }
  text(s, "axis", (kLeft + kRight) / 2, y1 + 38, "middle", "frequency (Hz)");
  for (double db = dbBottom; gridEnds(dbBottom, dbTop, dbGrid) && db <= dbTop + 1e-9; db += dbGrid) {
    line(s, "grid-panel", kLeft, yOf(db), kRight, yOf(db));
    text(s, "label-panel-y", kLeft - 6, yOf(db) + 4, "end", num(db));
  }
  s += "<text class=\"axis\" transform=\"translate(22," + num((y0 + y1) / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">magnitude (dB)</text>\n";
  const std::string clip = " clip-path=\"url(#pass-band-area)\"";
  if (mk.passBand) {
    for (const auto& [from, to] : mk.passBand->spansHz) {
      const double x0 = from > 0 ? std::max(kLeft, xOf(from)) : kLeft;
      const double x1 = std::isfinite(to) ? std::min(kRight, xOf(to)) : kRight;
      if (x1 <= x0) continue;
      s += "<rect class=\"pass-band\"" + clip + " x=\"" + num(x0) + "\" y=\"" + num(yOf(mk.passBand->highDb)) + "\" width=\"" +
           num(x1 - x0) + "\" height=\"" + num(yOf(mk.passBand->lowDb) - yOf(mk.passBand->highDb)) +
           "\" fill=\"#f2d64b\" fill-opacity=\"0.45\" stroke=\"none\"/>\n";
    }
  }
  if (mk.gainDb) line(s, "gain", kLeft, yOf(gain), kRight, yOf(gain));
  if (notch) rejectionLine(s, kLeft, yOf(gain - *mk.rejectionDb), kRight, yOf(gain - *mk.rejectionDb));
  auto inside = [&](double hz) { return hz >= lo && hz <= hi; };
  // No envelope where no build was stable (its levels are empty).
  if (plot.envelope && plot.envelope->lowDb.size() == plot.hz.size()) {
    std::string pts;
    for (std::size_t i = 0; i < plot.hz.size(); ++i) {
      if (inside(plot.hz[i])) pts += num(xOf(plot.hz[i])) + "," + num(yOf(plot.envelope->highDb[i])) + " ";
    }
    for (std::size_t i = plot.hz.size(); i-- > 0;) {
      if (inside(plot.hz[i])) pts += num(xOf(plot.hz[i])) + "," + num(yOf(plot.envelope->lowDb[i])) + " ";
    }
    if (!pts.empty()) {
      pts.pop_back();
      s += "<polygon class=\"pass-band-envelope\"" + clip + " points=\"" + pts +
           "\" fill=\"#7a9cc6\" fill-opacity=\"0.35\" stroke=\"#7a9cc6\" stroke-width=\"0.5\"/>\n";
    }
  }
  if (mk.frequencyHz && inside(*mk.frequencyHz)) line(s, "mark", xOf(*mk.frequencyHz), y0, xOf(*mk.frequencyHz), y1);
  for (std::size_t i = 0; i < plot.curves.size(); ++i) {
    std::string pts;
    for (std::size_t k = 0; k < plot.hz.size(); ++k) {
      if (!inside(plot.hz[k])) continue;
      const double level = 20 * std::log10(plot.curves[i].magnitude[k]);  // -inf for 0: held below the floor
      const double db = std::isnan(level) ? dbBottom - 10 : std::clamp(level, dbBottom - 10, dbTop + 10);
      pts += num(xOf(plot.hz[k])) + "," + num(yOf(db)) + " ";
    }
    if (pts.empty()) continue;
    pts.pop_back();
    s += "<polyline class=\"pass-band-magnitude\"" + clip + " " + styleOf(i) + " points=\"" + pts + "\"/>\n";
  }
  s += "<rect class=\"frame\" x=\"" + num(kLeft) + "\" y=\"" + num(y0) + "\" width=\"" + num(kRight - kLeft) +
       "\" height=\"" + num(y1 - y0) + "\"/>\n";
  s += "</g>\n";
}

}  // namespace

std::string svgPlot(const ResponsePlot& plot) {
  const PlotPanels& p = plot.panels;
  if (p.bode && !p.delay && !p.step) {
    std::string s = documentStart(plot, kSvgHeight,
                                  "Magnitude (dB) and phase (degrees) against frequency (Hz, logarithmic); the pass band "
                                  "close up.") +
                    bodeElements(plot);
    addPassBandPanel(s, plot, kBodeHeight);
    return s + "</svg>\n";
  }
  // Panels one below the other: the Bode plot (with the title), then the delay, then the step.
  const double first = p.bode ? kSvgHeight : 40;
  const int height = static_cast<int>(first + (p.delay ? kPanelHeight : 0) + (p.step ? kPanelHeight : 0));
  std::string description = p.bode ? "Magnitude (dB) and phase (degrees) against frequency (Hz, logarithmic)" : "";
  if (p.delay) description += std::string(description.empty() ? "G" : "; g") + "roup delay against frequency";
  if (p.step) description += std::string(description.empty() ? "S" : "; s") + "tep response against time";
  std::string s = documentStart(plot, height, description + ".");
  s += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(kSvgWidth) + "\" height=\"" + std::to_string(height) +
       "\" fill=\"#ffffff\"/>\n";
  if (p.bode) {
    s += bodeElements(plot);
    addPassBandPanel(s, plot, kBodeHeight);
  } else {
    text(s, "title", (kLeft + kRight) / 2, 28, "middle", plot.title);
  }
  double top = first;
  if (p.delay) {
    addPanel(s, plot, top, true, "delay");
    top += kPanelHeight;
  }
  if (p.step) addPanel(s, plot, top, false, "step");
  return s + "</svg>\n";
}

}  // namespace quorvel
