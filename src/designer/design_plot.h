#pragma once
// A designed filter's response as a ResponsePlot (for --svg and --csv): one curve per set
// asked for (exact, or a series), the first set's tolerance envelope where one is asked for,
// the first set with finite op-amps where a GBW is given, and the design's claims marked.

#include "report/response_plot.h"
#include "designer/design_build.h"
#include "designer/design_options.h"

namespace quorvel {

ResponsePlot designedResponsePlot(const FilterDesign& design, const DesignOptions& options);

}  // namespace quorvel
