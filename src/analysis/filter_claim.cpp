#include "analysis/filter_claim.h"

namespace quorvel {

FilterClaim claimOf(const DesignEntry& entry) {
  FilterClaim claim;
  claim.family = entry.family;
  claim.gain = entry.gain;
  if (entry.rippleDb) claim.rippleDb = *entry.rippleDb;
  if (entry.q) claim.q = *entry.q;
  return claim;
}

}  // namespace quorvel
