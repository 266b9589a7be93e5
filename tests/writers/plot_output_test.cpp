// The --csv table and the --svg plot: the table's numbers are the nodal analysis at its
// frequencies and give back the report's figures; the plot names every curve and marks what
// the design claims; the argument errors of the new options.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/design_circuit.h"
#include "analysis/nodal_analysis.h"
#include "analysis/response_figures.h"
#include "check/check_command.h"
#include "writers/csv_table.h"
#include "report/plot_report.h"
#include "writers/svg_plot.h"
#include "catalogue/design_catalogue.h"
#include "support/check_run.h"

namespace quorvel {
namespace {

using testing::check;
using testing::CheckRun;

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<double>> rows;
};

Table readCsv(const std::string& text) {
  Table t;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::string cell;
  for (std::istringstream h(line); std::getline(h, cell, ',');) t.header.push_back(cell);
  while (std::getline(in, line)) {
    std::vector<double> row;
    for (std::istringstream r(line); std::getline(r, cell, ',');) row.push_back(std::stod(cell));
    EXPECT_EQ(row.size(), t.header.size()) << line;
    t.rows.push_back(row);
  }
  return t;
}

// The figure on the report's line that starts with `name` ("  -3 dB frequency   84.8829 Hz").
double reportFigure(const std::string& report, const std::string& name) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("  " + name + " ", 0) == 0) return std::stod(line.substr(2 + name.size()));
  }
  ADD_FAILURE() << "no line " << name;
  return NAN;
}

TEST(CsvTable, HoldsTheNodalResponseAtEveryFrequency) {
  const DesignEntry& entry = *designWithLabel("lpf4chb36");
  const DesignValues values = *designValuesAt(entry, .01f, 1000);
  const CheckRun run = check({"--csv", "--gbw", "200k", "lpf4chb36", ".01", "1000"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Table t = readCsv(run.out);
  ASSERT_EQ(t.header.size(), 7u);
  EXPECT_EQ(t.header[0], "\"frequency Hz\"");
  EXPECT_EQ(t.header[1], "\"table values |H|\"");
  EXPECT_EQ(t.header[4], "\"table values (GBW 200 kHz) |H|\"");
  // Two decades either side of F at least.
  EXPECT_LE(t.rows.front()[0], 10.0 * 1.0001);
  EXPECT_GE(t.rows.back()[0], 1e5 * 0.9999);
  Circuit finite = buildDesignCircuit(entry, values).whole;
  const NodalModel ideal(finite);
  finite.setOpAmpModel(SinglePoleOpAmp{200e3});
  const NodalModel slow(finite);
  for (const std::vector<double>& row : t.rows) {
    SCOPED_TRACE(row[0]);
    const Complex a = ideal.responseAt(row[0]), b = slow.responseAt(row[0]);
    EXPECT_NEAR(row[1] / static_cast<double>(std::abs(a)), 1, 1e-8);
    EXPECT_NEAR(row[2], 20 * std::log10(row[1]), 1e-7);
    EXPECT_NEAR(row[4] / static_cast<double>(std::abs(b)), 1, 1e-8);
    // The phase unwrapped: the principal value give or take whole turns.
    const double turns = (row[3] - static_cast<double>(std::arg(a)) * 180 / std::numbers::pi) / 360;
    EXPECT_NEAR(turns, std::round(turns), 1e-8);
  }
  for (std::size_t i = 1; i < t.rows.size(); ++i) {
    EXPECT_GT(t.rows[i][0], t.rows[i - 1][0]);
    EXPECT_LT(std::fabs(t.rows[i][3] - t.rows[i - 1][3]), 180);
  }
}

// Linear interpolation of dB in log frequency: the frequency where column `col` crosses `db`,
// searching from the top (low-pass) or from the bottom.
double crossing(const Table& t, std::size_t col, double db, bool fromTop) {
  for (std::size_t k = 1; k < t.rows.size(); ++k) {
    const std::size_t i = fromTop ? t.rows.size() - k : k;
    const std::size_t j = i - 1;
    const double a = t.rows[j][col], b = t.rows[i][col];
    if ((a - db) * (b - db) <= 0 && a != b) {
      const double la = std::log(t.rows[j][0]), lb = std::log(t.rows[i][0]);
      return std::exp(la + (db - a) / (b - a) * (lb - la));
    }
  }
  return NAN;
}

TEST(CsvTable, GivesBackTheReportsFigures) {
  struct Case {
    const char* label;
    const char* c;
    const char* f;
  };
  for (const Case& c : {Case{"lpf2bw6", ".01", "1000"}, Case{"hpf2bw2", ".1", "50"}, Case{"bpfmfb10q4", ".01", "1000"},
                        Case{"bandreject6q5", ".01", "1000"}}) {
    SCOPED_TRACE(c.label);
    const CheckRun report = check({c.label, c.c, c.f});
    const CheckRun csv = check({"--csv", c.label, c.c, c.f});
    ASSERT_EQ(report.status, 0);
    ASSERT_EQ(csv.status, 0);
    const Table t = readCsv(csv.out);
    const double gain = reportFigure(report.out, "gain");
    const std::string family = c.label;
    if (family.starts_with("lpf") || family.starts_with("hpf")) {
      const bool low = family.starts_with("lpf");
      // Two decades into the pass band a Butterworth is within 0.01 % of its gain.
      EXPECT_NEAR((low ? t.rows.front() : t.rows.back())[1] / gain, 1, 1e-4);
      const double f3 = crossing(t, 2, 20 * std::log10(gain / std::sqrt(2.0)), low);
      EXPECT_NEAR(f3 / reportFigure(report.out, "-3 dB frequency"), 1, 2e-4);
    } else {
      const bool pass = family.starts_with("bpf");
      std::size_t best = 0;
      for (std::size_t i = 0; i < t.rows.size(); ++i) {
        if (pass ? t.rows[i][1] > t.rows[best][1] : t.rows[i][1] < t.rows[best][1]) best = i;
      }
      const double f = reportFigure(report.out, pass ? "centre" : "notch");
      EXPECT_NEAR(t.rows[best][0] / f, 1, 0.006);  // the nearest grid frequency
      // The peak's level, or the level two decades below the notch.
      EXPECT_NEAR((pass ? t.rows[best][1] : t.rows.front()[1]) / gain, 1, 1e-3);
      // Q from the -3 dB crossings on either side of the centre.
      const double level = 20 * std::log10(gain / std::sqrt(2.0));
      Table below = t, above = t;
      below.rows.resize(best + 1);
      above.rows.erase(above.rows.begin(), above.rows.begin() + static_cast<std::ptrdiff_t>(best));
      const double lo = crossing(below, 2, level, true), hi = crossing(above, 2, level, false);
      EXPECT_NEAR(f / (hi - lo) / reportFigure(report.out, "Q"), 1, 5e-3);
    }
  }
}

TEST(SvgPlot, NamesEveryCurveAndMarksTheClaims) {
  const CheckRun run = check({"--svg", "--values", "table,exact,E24", "--tolerance", "1,2", "--trials", "300",
                                 "--gbw", "1M", "lpf2chb6", ".01", "1000"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& svg = run.out;
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"", 0), 0u);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  const std::size_t legend = svg.find("<g class=\"legend\">");
  ASSERT_NE(legend, std::string::npos);
  for (const char* name : {">table values<", ">exact values<", ">E24 values<", ">table values (GBW 1 MHz)<",
                           ">table values: 5 % to 95 % of 300 builds (R 1 % C 2 %)<", ">claimed frequency<",
                           ">claimed gain 15.56 dB<", ">ripple band 1 dB<"}) {
    EXPECT_NE(svg.find(name, legend), std::string::npos) << name;
  }
  EXPECT_NE(svg.find(">ripple edge 1 kHz<"), std::string::npos);
  EXPECT_NE(svg.find("class=\"pass-band\""), std::string::npos);
  // Two curves, each drawn as magnitude and phase, in different styles.
  std::size_t at = 0;
  std::vector<std::string> styles;
  while ((at = svg.find("<polyline class=\"magnitude\"", at)) != std::string::npos) {
    const std::size_t stroke = svg.find("stroke=", at);
    styles.push_back(svg.substr(stroke, svg.find(" points=", stroke) - stroke));
    ++at;
  }
  ASSERT_EQ(styles.size(), 4u);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(styles[i], styles[j]);
    // Told apart in black and white: every curve but the first dashed, each differently.
    EXPECT_EQ(styles[i].find("stroke-dasharray") != std::string::npos, i > 0) << styles[i];
  }
  EXPECT_NE(svg.find("<polygon class=\"envelope\""), std::string::npos);
  // Nothing outside plain text needs escaping here, but a title with markup characters does.
  ResponsePlot plot;
  plot.title = "a < b & \"c\"";
  plot.hz = {1, 10, 100};
  plot.curves.push_back({"x", {1, 1, 1}, {0, 0, 0}});
  EXPECT_NE(svgPlot(plot).find("<title>a &lt; b &amp; &quot;c&quot;</title>"), std::string::npos);
}

TEST(SvgPlot, ToleranceEnvelopeSpansTheBuildsAndCollapsesWithoutTolerance) {
  const DesignEntry& entry = *designWithLabel("lpf2bw2");
  const DesignValues values = *designValuesAt(entry, .01f, 1000);
  const std::vector<double> hz{100, 700, 1000, 1400, 10000};
  const ResponseCurve nominal = responseCurve("n", buildDesignCircuit(entry, values).whole, hz);
  const MagnitudeEnvelope none = toleranceEnvelope(entry, values, 1000, ToleranceRun{0, 0, 50, 7}, hz);
  EXPECT_EQ(none.name, "5 % to 95 % of 50 builds (R 0 % C 0 %)");
  for (std::size_t k = 0; k < hz.size(); ++k) {
    EXPECT_NEAR(none.lowDb[k], 20 * std::log10(nominal.magnitude[k]), 1e-9);
    EXPECT_NEAR(none.highDb[k], 20 * std::log10(nominal.magnitude[k]), 1e-9);
  }
  const MagnitudeEnvelope spread = toleranceEnvelope(entry, values, 1000, ToleranceRun{0.01, 0.05, 400, 7}, hz);
  for (std::size_t k = 0; k < hz.size(); ++k) {
    SCOPED_TRACE(hz[k]);
    const double db = 20 * std::log10(nominal.magnitude[k]);
    EXPECT_LT(spread.lowDb[k], db);
    EXPECT_GT(spread.highDb[k], db);
  }
  // A decade above the corner |H| falls as 1 / (R1 R2 C1 C2): the envelope is widest there,
  // and narrowest deep in the pass band, where only the gain resistors count.
  EXPECT_GT(spread.highDb[4] - spread.lowDb[4], 3 * (spread.highDb[0] - spread.lowDb[0]));
}

TEST(CheckOptions, PlotOptionsStandInAnyOrderAndReadUnitPrefixes) {
  // Options in any order, values with k, M and G.
  const CheckRun a = check({"--gbw", "2.5M", "--svg", "lpf2bw2", "1", "100"});
  const CheckRun b = check({"--svg", "--gbw", "2500000", "lpf2bw2", "1", "100"});
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(PlotPanels, DelayAndStepColumnsAndPanelsHoldTheReportsFigures) {
  // --plot delay: a group-delay column per curve whose peak is the report's; --plot step: the
  // step table, which ends at the DC gain and peaks by the report's overshoot; --plot all: one
  // page with a delay and a step polyline per curve besides the Bode plot.
  const char* label = "lpf4chb36";
  const CheckRun report = testing::check({"--values", "exact", "--trials", "10", label, ".01", "1000"});
  const std::size_t at = report.out.find("group delay: ");
  ASSERT_NE(at, std::string::npos);
  const double peakMs = std::stod(report.out.substr(report.out.find("peak ", at) + 5));
  const Table delay = readCsv(testing::check({"--csv", "--plot", "delay", "--values", "table,exact", label, ".01", "1000"}).out);
  ASSERT_EQ(delay.header.size(), 9u);
  EXPECT_EQ(delay.header[8], "\"exact values group delay s\"");
  double most = 0;
  for (const auto& row : delay.rows) most = std::max(most, row[8]);
  EXPECT_NEAR(1e3 * most / peakMs, 1, 0.01);  // the grid's highest against the refined peak

  const Table step = readCsv(testing::check({"--csv", "--plot", "step", "--values", "exact", label, ".01", "1000"}).out);
  ASSERT_EQ(step.header.size(), 2u);
  double highest = 0;
  for (const auto& row : step.rows) highest = std::max(highest, row[1]);
  const double overshoot = std::stod(report.out.substr(report.out.find("overshoot ") + 10)) / 100;
  EXPECT_NEAR(step.rows.back()[1], 36, 0.36 * 0.01);
  EXPECT_NEAR(highest / 36 - 1, overshoot, 0.002);

  const std::string svg = testing::check({"--svg", "--plot", "all", "--values", "table,exact", label, ".01", "1000"}).out;
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t p = svg.find(what); p != std::string::npos; p = svg.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<polyline class=\"delay\""), 2);
  EXPECT_EQ(count("<polyline class=\"step\""), 2);
  EXPECT_EQ(count("<polyline class=\"magnitude\""), 2);
  EXPECT_NE(svg.find("height=\"1540\""), std::string::npos);
  // Without --plot the Bode plot is as it was; --plot needs a plot.
  EXPECT_EQ(testing::check({"--svg", "--plot", "bode", label, ".01", "1000"}).out, testing::check({"--svg", label, ".01", "1000"}).out);
  EXPECT_NE(testing::check({"--plot", "step", label, ".01", "1000"}).err.find("--plot chooses the panels of --svg and --csv"),
            std::string::npos);
  EXPECT_NE(testing::check({"--svg", "--plot", "nyquist", label, ".01", "1000"}).err.find("--plot \"nyquist\" is not a panel"),
            std::string::npos);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The attribute `name` of the first element at or after `from` that has one.
double attribute(const std::string& svg, std::size_t from, const std::string& name) {
  const std::size_t at = svg.find(" " + name + "=\"", from);
  return at == std::string::npos ? NAN : std::stod(svg.substr(at + name.size() + 3));
}

TEST(SvgPlot, PassBandPanelShowsTheEnvelopeAndNothingIsDrawnOverALabel) {
  const std::string svg =
      testing::check({"--svg", "--values", "table,exact,E96", "--tolerance", "1,5", "--trials", "300", "lpf2bw6", ".01", "1000"}).out;
  // The envelope, drawn again in the pass band's panel at 40 px a dB: the cutoff's spread of
  // about 13 % (1.1 dB at the cutoff) is tens of pixels there.
  const std::size_t panel = svg.find("<g class=\"pass-band-panel\">");
  ASSERT_NE(panel, std::string::npos);
  const std::size_t envelope = svg.find("<polygon class=\"pass-band-envelope\"", panel);
  ASSERT_NE(envelope, std::string::npos);
  std::istringstream points(svg.substr(svg.find("points=\"", envelope) + 8));
  double lowest = HUGE_VAL, highest = -HUGE_VAL;
  std::string p;
  while (points >> p && p.find('"') == std::string::npos) {
    const double y = std::stod(p.substr(p.find(',') + 1));
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_GT(highest - lowest, 100);
  int curves = 0;
  for (std::size_t at = svg.find("<polyline class=\"pass-band-magnitude\"", panel); at != std::string::npos;
       at = svg.find("<polyline class=\"pass-band-magnitude\"", at + 1)) {
    ++curves;
  }
  EXPECT_EQ(curves, 3);
  // The envelope's legend names its set; the claimed frequency's label stands above the frame,
  // where no line runs; each curve is narrower than the one before, so coinciding ones show.
  EXPECT_NE(svg.find(">table values: 5 % to 95 % of 300 builds (R 1 % C 5 %)<"), std::string::npos);
  const std::size_t label = svg.find("<text class=\"mark-label\"");
  ASSERT_NE(label, std::string::npos);
  const std::size_t frame = svg.find("<rect class=\"frame\"");
  EXPECT_LT(attribute(svg, label, "y"), attribute(svg, frame, "y"));
  double previous = HUGE_VAL;
  for (std::size_t at = svg.find("<polyline class=\"magnitude\""); at != std::string::npos;
       at = svg.find("<polyline class=\"magnitude\"", at + 1)) {
    const double width = attribute(svg, at, "stroke-width");
    EXPECT_LT(width, previous);
    previous = width;
  }
}

// The style attributes (stroke to the end) of every `element` at or after `from`.
std::vector<std::string> strokeStyles(const std::string& svg, const std::string& element, std::size_t from = 0) {
  std::vector<std::string> styles;
  for (std::size_t at = svg.find(element, from); at != std::string::npos; at = svg.find(element, at + 1)) {
    const std::size_t stroke = svg.find(" stroke=", at), end = svg.find_first_of(">", stroke);
    std::string style = svg.substr(stroke, end - stroke);
    style = style.substr(0, style.find(" points="));
    if (style.ends_with("/")) style.pop_back();
    styles.push_back(style);
  }
  return styles;
}

// The relative luminance of a "#rrggbb" stroke, and the contrast of two (1 to 21).
double luminance(const std::string& style) {
  const std::string hex = style.substr(style.find("stroke=\"#") + 9, 6);
  double y = 0;
  const double weights[] = {0.2126, 0.7152, 0.0722};
  for (int i = 0; i < 3; ++i) {
    const double c = std::stoi(hex.substr(2 * static_cast<std::size_t>(i), 2), nullptr, 16) / 255.0;
    y += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return y;
}
double contrast(const std::string& a, const std::string& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SvgPlot, CoincidingCurvesEachStayInSight) {
  // Six sets with one response, as a repaired design's exact and standard values nearly are.
  ResponsePlot plot;
  plot.title = "six alike";
  plot.hz = {10, 100, 1000, 10000};
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) plot.curves.push_back({name, {1, 1, .5, .01}, {0, -10, -90, -170}});
  const std::string svg = svgPlot(plot);
  const std::vector<std::string> curves = strokeStyles(svg, "<polyline class=\"magnitude\"");
  const std::vector<std::string> phases = strokeStyles(svg, "<polyline class=\"phase\"");
  const std::vector<std::string> swatches = strokeStyles(svg, "<line x1=", svg.find("<g class=\"legend\">"));
  ASSERT_EQ(curves.size(), 6u);
  EXPECT_EQ(phases, curves);
  // The legend's swatch of each curve is drawn as the curve is (the claimed marks follow them).
  ASSERT_GE(swatches.size(), curves.size());
  EXPECT_EQ(std::vector<std::string>(swatches.begin(), swatches.begin() + 6), curves);
  auto width = [&](std::size_t i) { return attribute(curves[i], 0, "stroke-width"); };
  for (std::size_t i = 1; i < curves.size(); ++i) {
    EXPECT_LT(width(i), width(i - 1)) << curves[i];
    // Where two coincide, the later one stands out from the one it is drawn over.
    EXPECT_GE(contrast(curves[i], curves[i - 1]), 2) << curves[i - 1] << " | " << curves[i];
  }
  // The usual three (table, exact, a series) nest: each leaves at least 0.75 px of the one
  // below on either side, and each of the three stands out from the other two.
  for (std::size_t i = 1; i < 3; ++i) EXPECT_GE(width(i - 1) - width(i), 1.5) << curves[i];
  EXPECT_GE(contrast(curves[2], curves[0]), 2);
}

}  // namespace
}  // namespace quorvel
