#pragma once
// How a cascade's total gain is shared among its stages:
//  - Sallen-Key unity gain: every stage a follower but the last, which takes the whole gain
//    (at least 1: a Sallen-Key cascade does not attenuate);
//  - Sallen-Key equal-component: each second-order stage's gain is set by its Q (3 - 1 / Q);
//    the rest of the gain asked for (never less than their product) goes to a first-order
//    last stage or to an amplifier after the last stage; without a gain asked, their product;
//    a lone first-order stage takes it as a Sallen-Key stage would;
//  - multiple feedback: the last second-order stage takes the gain (any above 0), the others
//    1; a lone first-order stage takes it as a Sallen-Key stage would;
//  - band-pass, band-reject: the one stage takes it.

#include <string>
#include <vector>

#include "refusal/refusal.h"
#include "synthesis/filter_request.h"
#include "synthesis/response_prototype.h"

namespace quorvel {

struct GainSplit {
  double total = 1;
  std::vector<double> stageGains;  // one per section
  double afterGain = 1;            // on an amplifier after the last stage
  std::string note;                // the split in words, for the report
};

Result<GainSplit> splitGain(Topology topology, const std::vector<PrototypeSection>& sections,
                              std::optional<double> gain);

}  // namespace quorvel
