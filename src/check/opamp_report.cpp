#include "check/opamp_report.h"

#include <cmath>
#include <cstdio>

#include "analysis/design_check.h"
#include "analysis/opamp_needs.h"
#include "analysis/response_figures.h"

namespace quorvel {


namespace {

std::string padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

std::string slewText(double voltsPerSecond) {
  if (!std::isfinite(voltsPerSecond)) return "-";
  return significant(voltsPerSecond * 1e-6, 3) + " V/us";
}

std::string changeText(double finite, double ideal) {
  if (!std::isfinite(finite) || !std::isfinite(ideal) || ideal == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f %%", 100 * (finite / ideal - 1));
  return text;
}

void figureRow(std::ostream& out, const std::string& name, std::optional<double> ideal,
               std::optional<double> finite, const std::string& unit) {
  const double i = ideal.value_or(NAN), f = finite.value_or(NAN);
  out << "  " << padded(name, 18) << padded(significant(i, 6) + unit, 16) << padded(significant(f, 6) + unit, 16)
      << changeText(f, i) << "\n";
}

}  // namespace

void writeOpAmpReport(std::ostream& out, const DesignEntry& entry, const DesignValues& values,
                      double nominalHz, const OpAmpNeeds& needs, std::optional<double> gbwHz) {
  const double swingVpp = needs.swingVpp;
  const std::string a0 = "A0 " + significant(20 * std::log10(needs.openLoopGain), 4) + " dB";
  out << "\nOp-amps (single-pole model, " << a0 << "): the least GBW at which every claimed\n"
         "figure stays within 1 % of its value with ideal op-amps, and the slew rate of a\n"
      << significant(swingVpp, 4) << " V peak-to-peak output:\n";
  if (!needs.idealStable) {
    out << "  none: the design is unstable with ideal op-amps already.\n";
  } else {
    out << "  " << padded("amplifier", 11) << padded("output", 8) << padded("GBW alone", 13)
        << padded("slew rate", 14) << "full scale to\n";
    for (const AmplifierNeed& a : needs.amplifiers) {
      out << "  " << padded(a.name, 11) << padded(a.outputNode, 8)
          << padded(a.leastGbwHz ? hertzText(*a.leastGbwHz) : "none", 13)
          << padded(slewText(a.slewVoltsPerSecond), 14) << hertzText(a.fullScaleHz) << "\n";
    }
    out << "  " << padded("all alike", 19)
        << (needs.commonGbwHz ? hertzText(*needs.commonGbwHz)
                              : std::string("none: A0 alone moves a figure by more than 1 %"))
        << "\n";
    out << "  (GBW alone: the other op-amps ideal. Slew rates: every op-amp at GBW\n"
        << "  " << hertzText(needs.slewAtGbwHz) << "; full scale to: the f_full of man quorvel-check.)\n";
  }
  if (!gbwHz) return;

  const DesignCircuit ideal = buildDesignCircuit(entry, values);
  const DesignFigures i = analyseDesign(entry, ideal, nominalHz);
  std::vector<std::optional<SinglePoleOpAmp>> models(ideal.whole.amplifiers.size(),
                                                     SinglePoleOpAmp{*gbwHz, needs.openLoopGain});
  const DesignFigures f = analyseDesign(entry, withOpAmpModels(ideal, models), nominalHz);
  const std::string column = "GBW " + hertzText(*gbwHz);
  out << "\nRealised with op-amps of GBW " << hertzText(*gbwHz) << " (" << a0 << ") beside ideal ones:\n";
  out << "  " << padded("", 18) << padded("ideal", 16) << padded(column, 16) << "change\n";
  figureRow(out, entry.family == Family::HighPass ? "gain (at 100 F)" : "gain", i.gain, f.gain, "");
  figureRow(out, frequencyFigureName(entry), i.frequencyHz, f.frequencyHz, " Hz");
  if (entry.rippleDb) {
    figureRow(out, "ripple", i.rippleDb, f.rippleDb, " dB");
    figureRow(out, "-3 dB frequency", i.halfPowerHz, f.halfPowerHz, " Hz");
  }
  if (entry.q) figureRow(out, "Q", i.bandQ, f.bandQ, "");
  for (std::size_t s = 0; s < i.poles.size() && s < f.poles.size(); ++s) {
    const std::string name = i.poles.size() > 1 ? "stage " + std::to_string(s + 1) + " " : "";
    figureRow(out, name + "f0", i.poles[s].f0Hz, f.poles[s].f0Hz, " Hz");
    figureRow(out, name + "Q", i.poles[s].q, f.poles[s].q, "");
  }
  out << "  worst change of a claimed figure: " << changeText(1 + worstClaimedChange(entry, i, f), 1)
      << (f.stable ? "" : "; UNSTABLE with these op-amps") << "\n";
}

}  // namespace quorvel
