#pragma once
// A design's claims (the answers that select it: gain, ripple, Q, and the cutoff or centre
// frequency asked for) against what its circuit realises, with the relative errors.

#include <optional>

#include "analysis/response_figures.h"
#include "design/design_entry.h"

namespace quorvel {

// An error beyond this fraction of the claim marks a design OFF.
inline constexpr double kOffLimit = 0.05;

struct DesignCheck {
  const DesignEntry* entry = nullptr;
  double nominalHz = 0;  // the cutoff or centre frequency asked for
  DesignFigures figures;
  // Relative errors, realised / claimed - 1. Ripple and Q only where the design claims them;
  // NaN where the figure could not be found (no -3 dB band, say).
  double gainError = 0;
  double frequencyError = 0;
  std::optional<double> rippleError;
  std::optional<double> qError;

  bool off() const;  // any error beyond kOffLimit (or not found)
  // The largest magnitude of the errors; infinite when a figure is not found or the design is
  // unstable.
  double worstError() const;
};

DesignCheck checkDesign(const DesignEntry& entry, const DesignValues& values, double nominalHz);
// The same for figures already found.
DesignCheck checkFigures(const DesignEntry& entry, DesignFigures figures, double nominalHz);
// Against any claim (`entry` stays null).
DesignCheck checkFigures(const FilterClaim& claim, DesignFigures figures, double nominalHz);

}  // namespace quorvel
