#include "check/opamp_report.h"

#include <cmath>
#include <cstdio>
#include <utility>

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

std::string changeText(double change) {
  if (!std::isfinite(change)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%+.3f %%", 100 * change);
  return text;
}

}  // namespace

double figureChange(double finite, double ideal) {
  if (!std::isfinite(finite) || !std::isfinite(ideal) || ideal == 0) return NAN;
  return finite / ideal - 1;
}

std::vector<FiniteFigureRow> finiteFigureRows(const DesignEntry& entry, const FiniteOpAmpFigures& figures) {
  const DesignFigures& i = figures.ideal;
  const DesignFigures& f = figures.finite;
  std::vector<FiniteFigureRow> rows;
  auto row = [&](std::string name, std::string key, std::optional<std::size_t> pole, std::optional<double> ideal,
                 std::optional<double> finite, std::string unit) {
    rows.push_back({std::move(name), std::move(key), pole, ideal.value_or(NAN), finite.value_or(NAN), std::move(unit)});
  };
  row(entry.family == Family::HighPass ? "gain (at 100 F)" : "gain", "gain", std::nullopt, i.gain, f.gain, "");
  row(frequencyFigureName(entry), "frequency_hz", std::nullopt, i.frequencyHz, f.frequencyHz, " Hz");
  if (entry.rippleDb) {
    row("ripple", "ripple_db", std::nullopt, i.rippleDb, f.rippleDb, " dB");
    row("-3 dB frequency", "half_power_hz", std::nullopt, i.halfPowerHz, f.halfPowerHz, " Hz");
  }
  if (entry.q) row("Q", "q", std::nullopt, i.bandQ, f.bandQ, "");
  for (std::size_t s = 0; s < i.poles.size() && s < f.poles.size(); ++s) {
    const std::string name = i.poles.size() > 1 ? "stage " + std::to_string(s + 1) + " " : "";
    row(name + "f0", "f0_hz", s, i.poles[s].f0Hz, f.poles[s].f0Hz, " Hz");
    row(name + "Q", "q", s, i.poles[s].q, f.poles[s].q, "");
  }
  return rows;
}

void writeOpAmpReport(std::ostream& out, const DesignEntry& entry, const OpAmpNeeds& needs) {
  const double swingVpp = needs.swingVpp;
  const std::string a0 = "A0 " + significant(20 * std::log10(needs.openLoopGain), 4) + " dB";
  out << "\nOp-amps (single-pole model, " << a0 << "): the least GBW at which every claimed\n"
         "figure stays within 1 % of its value with ideal op-amps, and the slew rate of a\n"
      << significant(swingVpp, 4) << " V peak-to-peak output at signals up to " << hertzText(needs.slewBoundHz)
      << " (--fmax):\n";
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
  if (!needs.finite) return;

  const FiniteOpAmpFigures& finite = *needs.finite;
  const std::string gbw = hertzText(finite.gbwHz);
  out << "\nRealised with op-amps of GBW " << gbw << " (" << a0 << ") beside ideal ones:\n";
  out << "  " << padded("", 18) << padded("ideal", 16) << padded("GBW " + gbw, 16) << "change\n";
  for (const FiniteFigureRow& r : finiteFigureRows(entry, finite)) {
    out << "  " << padded(r.name, 18) << padded(significant(r.ideal, 6) + r.unit, 16)
        << padded(significant(r.finite, 6) + r.unit, 16) << changeText(figureChange(r.finite, r.ideal)) << "\n";
  }
  out << "  worst change of a claimed figure: " << changeText(finite.worstChange)
      << (finite.finite.stable ? "" : "; UNSTABLE with these op-amps") << "\n";
}

}  // namespace quorvel
