#pragma once
// A set of values snapped to an E series. Not each value to its nearest member alone: every
// resistor may take either of its two neighbours in the series, and of all those combinations
// (at most 2^8) the one whose worst relative error of the claimed figures (gain, frequency,
// ripple or Q) is least is taken. The capacitors stay as they are.

#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "design/design_entry.h"

namespace quorvel {

struct StandardValues {
  ESeries series;
  DesignValues values;   // the chosen combination
  DesignValues nearest;  // each value at its nearest member alone
};

// The worst relative error of the claimed figures of `values`, from the transfer function
// (infinite when unstable or a figure is not found).
double worstClaimError(const DesignEntry& entry, const DesignValues& values, double nominalHz);

StandardValues snapToSeries(const DesignEntry& entry, const DesignValues& from, double nominalHz,
                            ESeries series);

}  // namespace quorvel
