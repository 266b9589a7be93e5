#include "designer/design_netlist.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "check/spice_netlist.h"
#include "report/netlist_report.h"
#include "report/report_text.h"

namespace quorvel {

namespace {

struct Measure {
  std::string name;
  std::string what;   // for the echo line
  std::string level;  // an expression of mag's pass-band level (low-pass, high-pass)
};

// `realisedRippleDb`: the set's own ripple, where it has one: its ripple edge lies at the
// larger of that and the claimed ripple below the pass band's top.
std::vector<Measure> measures(const FilterDesign& d, std::optional<double> realisedRippleDb = std::nullopt) {
  switch (d.asked.family) {
    case Family::BandPass: return {{"f_centre", "centre frequency", ""}};
    case Family::BandReject: return {{"f_notch", "notch frequency", ""}};
    default: break;
  }
  const bool low = d.asked.family == Family::LowPass;
  const std::string pass = low ? "mag[0]" : "passband";
  std::vector<Measure> m{{"f_3db", "-3 dB frequency", pass + " / sqrt(2)"}};
  if (d.asked.prototype.response == Response::LinkwitzRiley) m.push_back({"f_6db", "-6 dB frequency", pass + " / 2"});
  if (d.claim.rippleDb) {
    const double ratio = std::max(d.claim.rippleRatio, std::pow(10.0, realisedRippleDb.value_or(0) / 20));
    m.push_back({"f_edge", "ripple edge", "vecmax(mag) / " + spiceNumber(ratio)});
  } else if (d.asked.prototype.response == Response::Chebyshev) {
    m.push_back({"f_edge", "ripple edge", pass + " * " + spiceNumber(d.claim.edgeLevel)});
  }
  return m;
}

}  // namespace

std::vector<std::string> designMeasureNames(const FilterDesign& design) {
  std::vector<std::string> names;
  for (const Measure& m : measures(design)) names.push_back(m.name);
  return names;
}

std::string designNetlist(const FilterDesign& d, const DesignedSet& set, const std::optional<SinglePoleOpAmp>& opAmp) {
  const Circuit& c = set.circuit.whole;
  const double f = d.figureHz;
  std::string net = "* quorvel-design: " + describeFilter(d) + ", F = " + spiceNumber(f) + " Hz\n";
  net += "* Values: the " + set.name.text() + " set; each comment gives the value.\n";
  net += spiceElements(c, [&](const CircuitPart& p) { return " " + partValueText(p, set.digits); },
                       netlistPartValues(c, set.digits), opAmp);
  net += ".ac dec " + std::to_string(kSpicePointsPerDecade) + " " + spiceNumber(f / 1000) + " " + spiceNumber(f * 1000) + "\n";
  net += ".control\nrun\nlet mag = abs(v(" + c.nodeNames[static_cast<std::size_t>(c.output)] + "))\n";
  const bool low = d.asked.family == Family::LowPass;
  if (d.asked.family == Family::HighPass) {
    // Finite op-amps end a high-pass's pass band: its gain is read at 100 F, as the analysis
    // reads it; ideal ones at the sweep's top.
    net += opAmp ? "meas ac passband find mag at=" + spiceNumber(100 * f) + "\n" : "let passband = mag[length(mag) - 1]\n";
  }
  const std::string near = " from=" + spiceNumber(f / 10) + " to=" + spiceNumber(f * 10);
  for (const Measure& m : measures(d, set.check.figures.rippleDb)) {
    if (d.asked.family == Family::BandPass) {
      net += "meas ac " + m.name + " max_at mag" + near + "\n";
    } else if (d.asked.family == Family::BandReject) {
      net += "meas ac " + m.name + " min_at mag" + near + "\n";
    } else {
      net += "let level_" + m.name + " = " + m.level + "\n";
      net += "meas ac " + m.name + " when mag=level_" + m.name + " " + (low ? "fall=last" : "rise=1") + "\n";
    }
    net += "echo \"" + m.what + " in Hz: $&" + m.name + "\"\n";
  }
  net += "quit\n.endc\n.end\n";
  return net;
}

}  // namespace quorvel
