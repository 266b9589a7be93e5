#pragma once
// How a cascade's total gain is shared among its stages, by where it is placed:
//  - Last: the last stage takes the whole gain (a multiple-feedback cascade: its last
//    second-order stage), the others 1;
//  - FirstOrder: the first-order stage takes it (its gain pair moves no Q);
//  - Spread: every stage an equal share, the n-th root of the gain;
//  - Amplifier: the stages at 1 and an amplifier after the last stage takes it.
// A gain below 1 is a loss, and a loss goes first whatever the place, so that no inner
// amplifier carries more than the output: in a multiple-feedback cascade the first
// second-order stage's input resistor takes it; with `divider` (a Sallen-Key low-pass, or a
// high-pass whose first stage is first-order) a divider at the first stage (for a low-pass
// its input resistor and one to ground, whose parallel value is the resistor's own; for the
// first-order high-pass its ground resistor split, the amplifier at the tap); else a
// Sallen-Key stage does not attenuate (at least 1). Sallen-Key
// equal-component stages set their own gains from their Q (3 - 1 / Q): the rest of the gain
// asked for goes to the first-order stage where there is one, else (and with Amplifier) to an
// amplifier after the last stage, or below 1 (a low-pass) to the input divider; without a gain
// asked, their product. A band-pass or band-reject stage takes the whole gain.

#include <string>
#include <vector>

#include "refusal/refusal.h"
#include "synthesis/filter_request.h"
#include "synthesis/response_prototype.h"

namespace quorvel {

enum class GainPlace { Last, FirstOrder, Spread, Amplifier };

struct GainSplit {
  double total = 1;
  std::vector<double> stageGains;  // one per section
  double afterGain = 1;            // on an amplifier after the last stage
  double inputLoss = 1;            // below 1: the first stage's input divider
  std::string note;                // the split in words, for the report
};

Result<GainSplit> splitGain(Topology topology, const std::vector<PrototypeSection>& sections,
                              std::optional<double> gain, GainPlace place = GainPlace::Last,
                              bool divider = false);

// The places worth trying for this cascade and gain, the whole gain in one stage first (a
// unity-gain cascade's first-order stage where it has one, else the last stage); that one
// alone where the gain leaves nothing to choose (1, a loss, one stage or equal-component
// stages).
std::vector<GainPlace> gainPlacesFor(Topology topology, const std::vector<PrototypeSection>& sections,
                                     std::optional<double> gain);

}  // namespace quorvel
