#pragma once
// The text writer's sections that lead to the bench: the exact values beside the table's, the
// standard values, a warning on values outside the usual range, the tolerance run and the
// sensitivities.

#include <ostream>

#include "report/design_report.h"

namespace quorvel {

void writeBuildReport(std::ostream& out, const DesignReport& report);

}  // namespace quorvel
