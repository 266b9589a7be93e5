// One invocation, one circuit: with --values E96 --cap-series E12 the JSON report's parts,
// the netlist's elements and the CSV response describe the same circuit, in both programs;
// the least GBW the report gives the set to build holds against a bisection on that set's own
// netlist; and a design unstable as tabled gets the needs of its stable standard set. The netlists are read here by a small nodal analysis of their elements, apart
// from the program's.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "designer/design_command.h"
#include "support/json_reader.h"

namespace quorvel {
namespace {

using Complex = std::complex<double>;

std::string run(bool design, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = design ? runDesignCommand(args, out, err) : runCheckCommand(args, out, err);
  EXPECT_EQ(status, 0) << err.str();
  return out.str();
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A netlist's elements as ngspice reads them: R, C, V (its AC value), E, G and F.
struct Element {
  char kind;
  std::string name;
  std::vector<std::string> nodes;  // E, G: out+, out-, in+, in-; F: out+, out-
  std::string control;             // F: the voltage source whose current it mirrors
  double value = 0;
};

struct Netlist {
  std::vector<Element> elements;
  std::string output;  // the node the response is read at

  explicit Netlist(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t v = line.find("abs(v(");
      if (v != std::string::npos) output = line.substr(v + 6, line.find(')', v) - v - 6);
      if (line.empty() || line[0] == '*' || line[0] == '.') continue;
      std::istringstream w(line);
      std::vector<std::string> words;
      for (std::string x; w >> x;) words.push_back(x);
      const char kind = words[0][0];
      if (kind != 'R' && kind != 'C' && kind != 'V' && kind != 'E' && kind != 'G' && kind != 'F') continue;
      Element e{kind, words[0], {words[1], words[2]}, "", 0};
      if (kind == 'V') {
        e.value = words.size() > 6 && words[5] == "AC" ? std::stod(words[6]) : 0;  // "V1 in 0 DC 0 AC 1"
      } else if (kind == 'E' || kind == 'G') {
        e.nodes.push_back(words[3]);
        e.nodes.push_back(words[4]);
        e.value = std::stod(words[5]);
      } else if (kind == 'F') {
        e.control = words[3];
        e.value = std::stod(words[4]);
      } else {
        e.value = std::stod(words[3]);
      }
      elements.push_back(e);
    }
  }

  // The response at the output node by modified nodal analysis.
  Complex responseAt(double hz) const {
    std::map<std::string, int> node{{"0", -1}};
    auto index = [&](const std::string& n) {
      const auto [it, added] = node.emplace(n, static_cast<int>(node.size()) - 1);
      (void)added;
      return it->second;
    };
    for (const Element& e : elements) {
      for (const std::string& n : e.nodes) index(n);
    }
    const int nodes = static_cast<int>(node.size()) - 1;
    std::map<std::string, int> branch;
    for (const Element& e : elements) {
      if (e.kind == 'V' || e.kind == 'E') branch.emplace(e.name, nodes + static_cast<int>(branch.size()));
    }
    const int n = nodes + static_cast<int>(branch.size());
    std::vector<std::vector<Complex>> a(n, std::vector<Complex>(n + 1));
    auto add = [&](int r, int c, Complex x) {
      if (r >= 0 && c >= 0) a[r][c] += x;
    };
    const Complex s(0, 2 * M_PI * hz);
    for (const Element& e : elements) {
      const int p = index(e.nodes[0]), m = index(e.nodes[1]);
      if (e.kind == 'R' || e.kind == 'C') {
        const Complex y = e.kind == 'R' ? Complex(1 / e.value) : s * e.value;
        add(p, p, y), add(m, m, y), add(p, m, -y), add(m, p, -y);
      } else if (e.kind == 'G') {
        const int cp = index(e.nodes[2]), cm = index(e.nodes[3]);
        add(p, cp, e.value), add(p, cm, -e.value), add(m, cp, -e.value), add(m, cm, e.value);
      } else if (e.kind == 'F') {
        const int k = branch.at(e.control);
        add(p, k, e.value), add(m, k, -e.value);
      } else {
        const int k = branch.at(e.name);
        add(p, k, 1), add(m, k, -1), add(k, p, 1), add(k, m, -1);
        if (e.kind == 'E') {
          add(k, index(e.nodes[2]), -e.value), add(k, index(e.nodes[3]), e.value);
        } else {
          a[k][n] = e.value;
        }
      }
    }
    for (int c = 0; c < n; ++c) {  // Gaussian elimination, partial pivoting
      int pivot = c;
      for (int r = c + 1; r < n; ++r) {
        if (std::abs(a[r][c]) > std::abs(a[pivot][c])) pivot = r;
      }
      std::swap(a[c], a[pivot]);
      for (int r = 0; r < n; ++r) {
        if (r == c || a[r][c] == Complex(0)) continue;
        const Complex f = a[r][c] / a[c][c];
        for (int k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
      }
    }
    const int out = node.at(output);
    return a[out][n] / a[out][out];
  }
};

// Each part of a JSON set by name: ohms or farads.
std::map<std::string, double> jsonParts(const JsonValue& report, const std::string& set) {
  std::map<std::string, double> parts;
  for (const JsonValue& s : report["sets"].items) {
    if (s["name"].text != set) continue;
    for (const JsonValue& p : s["parts"].items) {
      parts[p["name"].text] = p["kind"].text == "resistor" ? p["ohms"].number : p["farads"].number;
    }
  }
  return parts;
}

// The netlist's parts of the design (R1, C2, ...; not the op-amps' model or noise elements).
std::map<std::string, double> netlistParts(const Netlist& netlist) {
  std::map<std::string, double> parts;
  for (const Element& e : netlist.elements) {
    const bool numbered = e.name.size() > 1 && std::isdigit(static_cast<unsigned char>(e.name[1]));
    if ((e.kind == 'R' || e.kind == 'C') && numbered) parts[e.name] = e.value;
  }
  return parts;
}

struct Program {
  bool design;
  std::vector<std::string> args;  // the design, in either program's words
  const char* table;              // a set whose capacitors are not E12 ones, or nothing
};

const Program kPrograms[] = {
    {false, {"lpf2bw6", ".01", "1000"}, "table"},
    {true, {"lowpass", "--response", "chebyshev", "--ripple", "0.5", "--order", "4", "--f", "1k"}, nullptr},
};

TEST(OneBuild, JsonNetlistAndCsvAreOneCircuit) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.args[0]);
    const std::vector<std::string> options = with(program.args, {"--values", "E96", "--cap-series", "E12"});
    const JsonValue report = JsonReader::parse(run(program.design, with(options, {"--json"})));
    const std::map<std::string, double> parts = jsonParts(report, "E96");
    ASSERT_FALSE(parts.empty());
    const std::string text = run(program.design, with(options, {"--spice"}));
    EXPECT_NE(text.find("* Values: the E96 set"), std::string::npos) << text;
    EXPECT_NE(text.find("* Capacitors: E12 values"), std::string::npos) << text;
    EXPECT_NE(text.find("\n.noise "), std::string::npos) << text;  // both programs' netlists
    const Netlist netlist(text);
    const std::map<std::string, double> elements = netlistParts(netlist);
    ASSERT_EQ(elements.size(), parts.size());
    for (const auto& [name, value] : parts) {
      ASSERT_EQ(elements.count(name), 1u) << name;
      EXPECT_NEAR(elements.at(name) / value, 1, 1e-7) << name;
      // Every capacitor is an E12 value: 1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2.
      if (name[0] == 'C') {
        const double mantissa = value / std::pow(10.0, std::floor(std::log10(value) + 1e-9));
        bool member = false;
        for (double e12 : {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2}) {
          member = member || std::fabs(mantissa / e12 - 1) < 1e-6;
        }
        EXPECT_TRUE(member) << name << " " << value;
      }
    }
    if (program.table) {  // the fixture shows the fault: the table's capacitors are other ones
      EXPECT_NE(jsonParts(report, program.table).at("C1"), parts.at("C1"));
      // and the table set's netlist keeps them, saying so
      const std::string table = run(program.design, with(program.args, {"--spice", "--cap-series", "E12"}));
      EXPECT_NE(table.find("* Values: the table set"), std::string::npos) << table;
      EXPECT_NE(table.find("* Capacitors: C as given."), std::string::npos) << table;
      EXPECT_NEAR(netlistParts(Netlist(table)).at("C1") / jsonParts(report, program.table).at("C1"), 1, 1e-7);
      // The plot's title says whose capacitors its sets hold.
      EXPECT_NE(run(program.design, with(options, {"--svg"})).find("Hz; E12 capacitors<"), std::string::npos);
    }
    // The CSV's response of the E96 set is that of the netlist's elements.
    std::istringstream csv(run(program.design, with(options, {"--csv"})));
    std::string header, line;
    std::getline(csv, header);
    EXPECT_EQ(header.substr(0, header.find(",\"E96 values dB\"")), "\"frequency Hz\",\"E96 values |H|\"");
    int rows = 0;
    for (int k = 0; std::getline(csv, line) && !line.empty(); ++k) {
      if (k % 40 != 0) continue;
      const std::size_t comma = line.find(',');
      const double hz = std::stod(line.substr(0, comma));
      const double magnitude = std::stod(line.substr(comma + 1));
      EXPECT_NEAR(std::abs(netlist.responseAt(hz)) / magnitude, 1, 1e-6) << hz;
      ++rows;
    }
    EXPECT_GT(rows, 5);
  }
}

// The tolerances --yield buys are those the plot's envelope is drawn with, as the report's run.
TEST(OneBuild, ThePlotsEnvelopeTakesTheTolerancesAYieldBuys) {
  const std::vector<std::string> options{"lpf2bw2", ".01", "1000", "--yield", "90", "--trials", "500"};
  const JsonValue report = JsonReader::parse(run(false, with(options, {"--json"})));
  const JsonValue& chosen = report["yield"]["chosen"];
  ASSERT_EQ(chosen.type, JsonValue::Type::Object);
  auto percent = [](double fraction) {
    std::ostringstream text;
    text << 100 * fraction;
    return text.str();
  };
  const std::string pair = "(R " + percent(chosen["resistor_tolerance"].number) + " % C " +
                           percent(chosen["capacitor_tolerance"].number) + " %)";
  EXPECT_NE(pair, "(R 1 % C 5 %)");  // not the run's default pair
  EXPECT_NE(run(false, with(options, {"--svg", "--values", "E96"})).find(pair), std::string::npos) << pair;
}

// A low-pass's claimed figures from its netlist: the gain well below F and the -3 dB point.
struct LowPassFigures {
  double gain;
  double halfPowerHz;
};

LowPassFigures lowPassFigures(const Netlist& n, double f) {
  const double gain = std::abs(n.responseAt(f * 1e-4));
  double lo = f / 10, hi = f * 10;
  while (hi / lo > 1 + 1e-10) {
    const double mid = std::sqrt(lo * hi);
    (std::abs(n.responseAt(mid)) > gain / std::sqrt(2) ? lo : hi) = mid;
  }
  return {gain, std::sqrt(lo * hi)};
}

// The least GBW of the report's op-amps (all alike, here one) for the set to build, against a
// bisection on the netlists of that set: the GBW at which the gain or the -3 dB point first
// moves 1 % from the ideal netlist's.
TEST(OneBuild, OpAmpNeedsAreThoseOfTheSetToBuild) {
  struct Case {
    bool design;
    std::vector<std::string> args;
    double f;
  };
  const Case cases[] = {
      {false, {"lpf2bw6", ".01", "1000", "--values", "E96"}, 1000},
      {true, {"lowpass", "--response", "butterworth", "--order", "2", "--f", "1k", "--topology", "equal", "--values", "E24"}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const JsonValue report = JsonReader::parse(run(c.design, with(c.args, {"--json"})));
    const JsonValue& needs = report["op_amps"];
    EXPECT_EQ(needs["set"].text, c.args.back());
    ASSERT_EQ(needs["amplifiers"].items.size(), 1u);
    const double reported = needs["all_alike_gbw_hz"].number;
    const LowPassFigures ideal = lowPassFigures(Netlist(run(c.design, with(c.args, {"--spice"}))), c.f);
    auto change = [&](double gbw) {
      const LowPassFigures real =
          lowPassFigures(Netlist(run(c.design, with(c.args, {"--spice", "--gbw", std::to_string(gbw)}))), c.f);
      return std::max(std::fabs(real.gain / ideal.gain - 1), std::fabs(real.halfPowerHz / ideal.halfPowerHz - 1));
    };
    double lo = c.f, hi = 1e4 * c.f;  // 1 % is missed at F and met at 10,000 F
    ASSERT_GT(change(lo), 0.01);
    ASSERT_LT(change(hi), 0.01);
    while (hi / lo > 1.0005) {
      const double mid = std::sqrt(lo * hi);
      (change(mid) > 0.01 ? lo : hi) = mid;
    }
    EXPECT_NEAR(reported / hi, 1, 0.005) << reported << " " << hi;
  }
  // The table's own values need another GBW: the report's figure is the standard set's.
  const JsonValue table = JsonReader::parse(run(false, {"lpf2bw6", ".01", "1000", "--values", "table", "--json"}));
  const JsonValue e96 = JsonReader::parse(run(false, {"lpf2bw6", ".01", "1000", "--values", "E96", "--json"}));
  EXPECT_GT(e96["op_amps"]["all_alike_gbw_hz"].number / table["op_amps"]["all_alike_gbw_hz"].number, 1.5);
}

// The designs unstable as tabled (no GBW in the summary) are those to build from standard
// values: the report's op-amp section is of that set, stable, with its least GBW and slew
// rates; --values table gives the table set's, unstable.
TEST(OneBuild, UnstableTableDesignsGetTheNeedsOfTheirStandardSet) {
  const JsonValue summary = JsonReader::parse(run(false, {"--json"}));
  int unstable = 0;
  for (const JsonValue& row : summary["designs"].items) {
    if (row["least_gbw_hz"].type != JsonValue::Type::Null) continue;
    const std::string label = row["label"].text;
    SCOPED_TRACE(label);
    ++unstable;
    const JsonValue built = JsonReader::parse(run(false, {label, "1", "100", "--json", "--trials", "10"}));
    const JsonValue& needs = built["op_amps"];
    EXPECT_EQ(needs["set"].text, "E96");
    EXPECT_TRUE(needs["stable_when_ideal"].boolean);
    EXPECT_GT(needs["all_alike_gbw_hz"].number, 0);
    for (const JsonValue& a : needs["amplifiers"].items) EXPECT_GT(a["slew_v_per_s"].number, 0);
    const JsonValue table = JsonReader::parse(run(false, {label, "1", "100", "--json", "--trials", "10", "--values", "table"}));
    EXPECT_EQ(table["op_amps"]["set"].text, "table");
    EXPECT_FALSE(table["op_amps"]["stable_when_ideal"].boolean);
  }
  EXPECT_EQ(unstable, 14);
}

}  // namespace
}  // namespace quorvel
