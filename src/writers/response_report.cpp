#include "writers/response_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "text/number_text.h"
#include "report/report_text.h"

namespace quorvel {

std::string prefixedText(double x, const std::string& unit) {
  if (!std::isfinite(x)) return "-";
  if (x == 0) return "0 " + unit;
  static const char* const prefixes[] = {"f", "p", "n", "u", "m", "", "k", "M", "G"};
  int p = 5;
  double v = x;
  while (p > 0 && std::fabs(v) < 0.9995) {
    v *= 1000;
    --p;
  }
  while (p < 8 && std::fabs(v) >= 999.5) {
    v /= 1000;
    ++p;
  }
  return significant(v, 3) + " " + prefixes[p] + unit;
}

namespace {

std::string percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 100 * fraction);
  return text;
}

std::string decibels(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f dB", 20 * std::log10(ratio));
  return text;
}

void writeStep(std::ostream& out, const ResponseShape& shape) {
  if (!shape.step) {
    out << "  step response: none (the set is unstable)\n";
    return;
  }
  const StepFigures& s = *shape.step;
  out << "  step response: ";
  if (s.endsAtZero) {
    out << "peak " << significant(s.peak, 3) << " x the gain, back within 1 % of it after "
        << prefixedText(s.settlingSeconds, "s") << "\n";
    return;
  }
  std::string line = "  step response: overshoot " + percent(*s.overshoot);
  if (s.riseSeconds) line += ", rise " + prefixedText(*s.riseSeconds, "s") + " (10-90 %)";
  const std::string settling = "settling " + prefixedText(s.settlingSeconds, "s") + " (1 %)";
  // Within 80 columns: the settling time goes under the rest where it would pass them.
  line += line.size() + 2 + settling.size() > 80 ? ",\n                 " + settling : ", " + settling;
  out << line.substr(std::string("  step response: ").size()) << "\n";
}

}  // namespace

void writeResponseReport(std::ostream& out, const ShapeSection& section, const PartColumns& columns) {
  const std::string set = section.set.text();
  out << "\nResponse of the " << set << " set (ideal op-amps):\n";
  writeStep(out, section.shape);
  const GroupDelayFigures& d = section.shape.delay;
  out << "  group delay: " << prefixedText(d.seconds, "s") << " at " << d.where << ", peak "
      << prefixedText(d.peak.value, "s") << " at " << hertzText(d.peak.hz) << "\n";

  const Headroom& h = section.headroom;
  out << "\nHeadroom of the " << set << " set (peak gain from the input, F/100 to 100 F):\n";
  for (std::size_t k = 0; k < h.amplifiers.size(); ++k) {
    const AmplifierHeadroom& a = h.amplifiers[k];
    char line[160];
    std::snprintf(line, sizeof line, "  %-4s %-5s %10s at %-10s", a.name.c_str(), a.outputNode.c_str(),
                  decibels(a.peak.value).c_str(), hertzText(a.peak.hz).c_str());
    out << line;
    if (a.aboveFilter) out << " " << decibels(a.peak.value / h.filterPeak.value) << " above the output";
    if (k == h.firstToClip && h.amplifiers.size() > 1) out << (a.aboveFilter ? "; clips first" : " clips first");
    out << "\n";
  }
  out << "  a " << significant(h.swingVpp, 4) << " V peak-to-peak output (--swing) is reached at an input of "
      << prefixedText(h.fullScaleInputVpp, "V") << " p-p\n";

  const NoiseFigures& n = section.noise;
  out << "\nNoise of the " << set << " set: resistors at " << significant(kNoiseKelvin - 273.15, 3) << " C, op-amps "
      << prefixedText(n.opAmps.voltage, "V") << "/rtHz and " << prefixedText(n.opAmps.current, "A") << "/rtHz\n";
  const bool defaults = n.opAmps.voltage == kDefaultVoltageNoise && n.opAmps.current == kDefaultCurrentNoise;
  out << "  (" << (defaults ? "defaults of a general-purpose op-amp; " : "") << "--en NV, --in PA)\n";
  out << "  output density " << prefixedText(n.densityAtF, "V") << "/rtHz at F, peak " << prefixedText(n.peakDensity, "V")
      << "/rtHz at " << hertzText(n.peakDensityHz) << "\n";
  if (n.inputDensityAtF) out << "  input-referred " << prefixedText(*n.inputDensityAtF, "V") << "/rtHz at F\n";
  out << "  " << prefixedText(n.rmsVolts, "V") << " rms from " << hertzText(n.fromHz) << " to " << hertzText(n.toHz)
      << " (--noise-band); each part's share:\n";
  for (const NoiseShare& s : n.shares) {
    char line[160];
    const std::string role = s.role ? designRoleText(*s.role) : "op-amp";
    std::snprintf(line, sizeof line, "  %-4s %-*s %10s", s.name.c_str(), columns.role, role.c_str(),
                  prefixedText(s.rmsVolts, "V").c_str());
    out << line << (s.largest ? " <- largest" : "") << "\n";
  }
  if (n.signalToNoiseDb) {
    char snr[64];
    std::snprintf(snr, sizeof snr, "%.1f dB", *n.signalToNoiseDb);
    out << "  a " << significant(n.fullScaleVpp, 4) << " V peak-to-peak sine (--swing) lies " << snr
        << " above that noise\n";
  }
}

}  // namespace quorvel
