#include "report/design_heading.h"

#include "analysis/design_circuit.h"
#include "report/report_text.h"

namespace quorvel {

namespace {

const char* familyKey(Family f) {
  switch (f) {
    case Family::LowPass: return "low-pass";
    case Family::HighPass: return "high-pass";
    case Family::BandPass: return "band-pass";
    case Family::BandReject: return "band-reject";
  }
  return "";
}

}  // namespace

DesignHeading designHeading(const DesignEntry& entry, double frequencyHz) {
  DesignHeading h;
  h.label = entry.label;
  h.description = describeDesign(entry);
  h.family = entry.family;
  h.familyKey = familyKey(entry.family);
  h.frequencyName = frequencyFigureName(entry);
  h.gain = entry.gain;
  h.frequencyHz = frequencyHz;
  h.rippleDb = entry.rippleDb;
  h.q = entry.q;
  h.severalStages = sallenKeyStageCount(entry) > 1;
  return h;
}

namespace {

std::string number(float x) { return significant(x, 7); }

}  // namespace

std::string describeDesign(const DesignEntry& entry) {
  std::string text;
  switch (entry.family) {
    case Family::LowPass:
    case Family::HighPass: {
      text = entry.family == Family::LowPass ? "low-pass, " : "high-pass, ";
      const bool fourth = entry.coefficientCount == 8;
      text += fourth ? "4th order " : "2nd order ";
      text += entry.rippleDb ? "Chebyshev, ripple " + number(*entry.rippleDb) + " dB" : "Butterworth";
      text += ", gain " + number(entry.gain);
      return text;
    }
    case Family::BandPass:
      text = entry.coefficientCount == 3 ? "band-pass, multiple feedback" : "band-pass, positive feedback";
      break;
    case Family::BandReject:
      text = "band-reject";
      break;
  }
  return text + ", gain " + number(entry.gain) + ", Q " + number(entry.q.value_or(0));
}

std::string frequencyFigureName(const DesignEntry& entry) {
  switch (entry.family) {
    case Family::BandPass:
      return "centre";
    case Family::BandReject:
      return "notch";
    default:
      return entry.rippleDb ? "ripple edge" : "-3 dB frequency";
  }
}

}  // namespace quorvel
