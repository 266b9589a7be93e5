#include "check/value_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "console/number_format.h"

namespace quorvel {

std::string ohmsText(double ohms, int digits) {
  if (!std::isfinite(ohms) || ohms <= 0) return "-";
  // Rounded to the digits first, so that 999.9996 ohms reads 1.00 kohm.
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, ohms);
  const double rounded = std::strtod(text, nullptr);
  const char* unit = " ohm";
  double x = rounded;
  if (rounded >= 1e6) {
    x = rounded / 1e6;
    unit = " Mohm";
  } else if (rounded >= 1e3) {
    x = rounded / 1e3;
    unit = " kohm";
  }
  const int magnitude = static_cast<int>(std::floor(std::log10(x) + 1e-12));
  const int decimals = std::max(0, digits - 1 - magnitude);
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text + std::string(unit);
}

std::string partValueText(const CircuitPart& part, int digits) {
  if (part.kind == CircuitPart::Kind::Capacitor) return formatNumber(part.value) + "uF";
  return ohmsText(part.siValue(), digits);
}

bool outsideUsualRange(double ohms) { return ohms < kLowestUsualOhms * (1 - 1e-6) || ohms > kHighestUsualOhms * (1 + 1e-6); }

}  // namespace quorvel
