#pragma once
// The standard-value search before each resistor was chosen on its own: the series
// benchmark's reference, nothing else uses it.

#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "catalogue/design_entry.h"

namespace quorvel::reference {

DesignValues previousSnapToSeries(const DesignEntry& entry, const DesignValues& from, double nominalHz,
                                  ESeries series);

}  // namespace quorvel::reference
