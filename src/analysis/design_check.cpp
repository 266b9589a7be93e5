#include "analysis/design_check.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <algorithm>

namespace quorvel {

namespace {

double relativeError(double realised, double claimed) { return realised / claimed - 1; }

bool beyondLimit(double e) { return !(std::fabs(e) <= kOffLimit); }  // NaN counts as beyond

}  // namespace

bool DesignCheck::off() const {
  return beyondLimit(gainError) || beyondLimit(frequencyError) ||
         (rippleError && beyondLimit(*rippleError)) || (qError && beyondLimit(*qError));
}

double DesignCheck::worstError() const {
  if (!figures.stable) return HUGE_VAL;
  double worst = 0;
  auto consider = [&worst](double e) { worst = std::isnan(e) ? HUGE_VAL : std::max(worst, std::fabs(e)); };
  consider(gainError);
  consider(frequencyError);
  if (rippleError) consider(*rippleError);
  if (qError) consider(*qError);
  return worst;
}

DesignCheck checkDesign(const DesignEntry& entry, const DesignValues& values, double nominalHz) {
  return checkFigures(entry, analyseDesign(entry, buildDesignCircuit(entry, values), nominalHz), nominalHz);
}

DesignCheck checkFigures(const DesignEntry& entry, DesignFigures figures, double nominalHz) {
  DesignCheck check = checkFigures(claimOf(entry), std::move(figures), nominalHz);
  check.entry = &entry;
  return check;
}

DesignCheck checkFigures(const FilterClaim& claim, DesignFigures figures, double nominalHz) {
  DesignCheck check;
  check.nominalHz = nominalHz;
  check.figures = std::move(figures);
  const DesignFigures& fig = check.figures;
  const double notFound = std::numeric_limits<double>::quiet_NaN();
  check.gainError = relativeError(fig.gain, claim.gain);
  check.frequencyError = fig.frequencyHz > 0 ? relativeError(fig.frequencyHz, nominalHz) : notFound;
  if (claim.rippleDb) check.rippleError = relativeError(fig.rippleDb.value_or(notFound), *claim.rippleDb);
  if (claim.q) check.qError = relativeError(fig.bandQ.value_or(notFound), *claim.q);
  return check;
}

std::string significant(double x, int digits) {
  if (std::isnan(x)) return "-";
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, x);
  return text;
}

std::string hertzText(double hz) {
  if (!std::isfinite(hz)) return "-";
  const char* units[] = {"Hz", "kHz", "MHz", "GHz", "THz"};
  int u = 0;
  while (u < 4 && std::fabs(hz) >= 999.5) {
    hz /= 1000;
    ++u;
  }
  return significant(hz, 3) + " " + units[u];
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
