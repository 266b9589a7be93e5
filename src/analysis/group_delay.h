#pragma once
// The group delay of a transfer function N(s) / D(s), -d(phase)/d(omega), from the
// polynomials: Re(D'(jw) / D(jw)) - Re(N'(jw) / N(jw)). A design's figures: the delay where
// its pass band starts (at DC for a low-pass or band-reject design, at the centre for a
// band-pass, at the cutoff for a high-pass) and its peak between F/100 and 100 F (for a
// band-reject design in its pass bands, where |H| is at least its DC gain / sqrt 2: at the
// notch itself the phase turns half a turn at once).

#include <string>
#include <vector>

#include "analysis/nodal_analysis.h"
#include "analysis/response_peak.h"
#include "catalogue/design_entry.h"

namespace quorvel {

// Seconds, at `hz` (0: the limit at DC).
double groupDelayAt(const Polynomial& numerator, const Polynomial& denominator, double hz);

struct GroupDelayFigures {
  double atHz = 0;         // where `seconds` is taken
  std::string where;       // "DC", "centre", "cutoff"
  double seconds = 0;
  FrequencyPeak peak;      // its largest value (seconds) and where
};

// The delay at DC (low-pass, band-reject), at F (band-pass: the centre; high-pass: the
// cutoff), and its peak.
GroupDelayFigures groupDelayFigures(Family family, const Polynomial& numerator, const Polynomial& denominator,
                                    double nominalHz, const std::vector<PolePair>& poles);

}  // namespace quorvel
