#pragma once
// The order of a cascade's sections, input to output, for headroom: each inner amplifier's
// output (the product of the sections before it) should peak no higher than the filter's own
// output, or an input that brings the output to full scale clips inside. The first-order
// section first, then the pole pairs by rising Q, keeps every inner peak at or below the
// output's for every response this program designs; where some set of sections would not, the
// order of least inner excess is taken instead (of every order, the one nearest that first).

#include <vector>

#include "synthesis/response_prototype.h"

namespace quorvel {

// Inner peaks within this of the output's count as not above it (rounding of the prototype).
inline constexpr double kHeadroomSlackDb = 0.01;

// How far, in dB, the highest inner node of the cascade in this order peaks above its output
// (0 or below: none does), from the ideal sections between F/100 and 100 F.
double innerPeakExcessDb(const std::vector<PrototypeSection>& inOrder, bool highPass);

// The sections in the order they are built in, as above.
std::vector<PrototypeSection> orderForHeadroom(std::vector<PrototypeSection> sections, bool highPass);

}  // namespace quorvel
