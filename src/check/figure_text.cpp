#include "check/figure_text.h"

#include <cmath>
#include <cstdio>

#include "report/report_text.h"

namespace quorvel {

std::string figureName(Figure figure, const DesignHeading& heading) {
  switch (figure) {
    case Figure::Gain: return "gain";
    case Figure::Frequency: return heading.frequencyName;
    case Figure::Ripple: return "ripple";
    case Figure::HalfPower: return "-3 dB frequency";
    case Figure::Q: return "Q";
    case Figure::NotchResidual: return "notch residual";
    case Figure::PoleF0: return "f0";
    case Figure::PoleQ: return "Q";
  }
  return "";
}

FigureTexts figureTexts(const FigureRow& row, FigurePrecision precision) {
  const double value = row.realised.value_or(NAN);
  auto claim = [&](int digits, const char* unit) {
    return row.claimed ? significant(*row.claimed, digits) + unit : std::string();
  };
  switch (row.figure) {
    case Figure::Gain:
      return {significant(value, 6), claim(7, "")};
    case Figure::Frequency:
    case Figure::HalfPower:
      return {foundHertzText(value, 6), claim(7, " Hz")};
    case Figure::Ripple:
      return {significant(value, precision.ripple) + " dB", claim(3, " dB")};
    case Figure::Q:
      return {qText(value, precision.q), claim(3, "")};
    case Figure::NotchResidual: {
      char db[32];
      std::snprintf(db, sizeof db, "%.1f", 20 * std::log10(value));
      return {significant(value, 4) + " (" + db + " dB)", claim(4, "")};
    }
    case Figure::PoleF0:
      return {significant(value, 6) + " Hz", claim(6, " Hz")};
    case Figure::PoleQ:
      return {qText(value, 5), claim(5, "")};
  }
  return {};
}

std::string figureLineError(double error) { return std::isinf(error) ? "-" : percentText(error, 3); }

std::string figureLine(const std::string& name, const std::string& realised, const std::string& claimed,
                       const std::string& error) {
  char text[256];
  if (claimed.empty()) {
    std::snprintf(text, sizeof text, "  %-18s %-16s", name.c_str(), realised.c_str());
  } else {
    std::snprintf(text, sizeof text, "  %-18s %-16s claimed %-12s error %s", name.c_str(), realised.c_str(),
                  claimed.c_str(), error.c_str());
  }
  return trimmedLine(text) + "\n";
}

}  // namespace quorvel
