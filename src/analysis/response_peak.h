#pragma once
// The largest value of a function of frequency (a gain, a group delay) over a band: sampled on
// a logarithmic grid made dense across each pole pair's resonance, so that no narrow peak
// slips between samples, and refined by golden section around the best sample.

#include <functional>
#include <vector>

#include "analysis/nodal_analysis.h"

namespace quorvel {

struct FrequencyPeak {
  double hz = 0;
  double value = 0;
};

FrequencyPeak peakOverFrequency(const std::function<double(double)>& value, double fromHz, double toHz,
                                const std::vector<PolePair>& poles);

}  // namespace quorvel
