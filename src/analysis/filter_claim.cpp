#include "analysis/filter_claim.h"

#include <cmath>

namespace quorvel {

FilterClaim claimOf(const DesignEntry& entry) {
  FilterClaim claim;
  claim.family = entry.family;
  claim.gain = entry.gain;
  if (entry.rippleDb) {
    claim.rippleDb = *entry.rippleDb;
    claim.rippleRatio = std::pow(10.0, *entry.rippleDb / 20);
  }
  if (entry.q) claim.q = *entry.q;
  if (entry.family == Family::BandReject) claim.rejectionDb = kDefaultRejectionDb;
  return claim;
}

void setRipple(FilterClaim* claim, double rippleDb) {
  claim->rippleDb = rippleDb;
  claim->rippleRatio = std::pow(10.0, rippleDb / 20);
}

}  // namespace quorvel
