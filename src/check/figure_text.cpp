#include "check/figure_text.h"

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
