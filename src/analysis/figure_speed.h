#pragma once
// How runs of many figures (tolerance builds, the op-amp search, slew rates) trade the last
// digits for speed. The defaults are those the check tool's reports are made with, so that
// they stay as they are; kCascadeSpeed serves designed cascades of up to ten stages, whose
// every stage is a small circuit of its own.

#include "analysis/response_figures.h"

namespace quorvel {

struct FigureSpeed {
  // Samples of each pole section's transfer function (NodalModel::samplePolynomials); 0: the
  // fewest that read its degree exactly.
  int sectionSamples = 32;
  // A tolerance build's scan: two decades each side, dense around every pole pair, extrema and
  // crossings refined to 1E-12.
  ScanGrid trialGrid{50, 2, 12, 0.1, 1e-12};
  // The op-amp search reads each trial GBW's figures from transfer functions, not by nodal
  // analysis of the whole circuit (to about 1E-9, far within its bracket of 0.2 %).
  bool quickGbwSearch = false;
  // Slew rates of a buffered cascade read stage by stage: the stages before an amplifier
  // times its own, not the whole circuit at every frequency.
  bool stageSlew = false;
};

// Refined to 1E-8 (the spreads are printed to 0.01 %), dense steps a quarter half-bandwidth
// apart and only where the grid is coarser.
inline const FigureSpeed kCascadeSpeed{0, ScanGrid{50, 2, 12, 0.25, 1e-8, true}, true, true};

}  // namespace quorvel
