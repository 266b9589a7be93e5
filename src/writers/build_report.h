#pragma once
// The text writer's sections that lead to the bench: the exact values beside the table's, the
// standard values and how every series compares, a warning on values outside the usual range,
// the tolerances to buy, the tolerance run and the sensitivities.

#include <ostream>
#include <string>
#include <vector>

#include "report/design_report.h"

namespace quorvel {

void writeBuildReport(std::ostream& out, const DesignReport& report);

// The widths of a parts table's role and value columns (a longer text pushes the rest of its
// line on): quorvel-check's, or fitted to the longest role and value of `sets` (and their
// names, which head a column of the values compared with).
struct PartColumns {
  int role = 30;
  int value = 15;
};
PartColumns fittedPartColumns(const std::vector<const SetReport*>& sets);

// The sections of any design's report, one formatter each:
// a value set's figure lines (each claimed figure with its error, the poles, the worst error);
void writeSetFigures(std::ostream& out, const DesignHeading& heading, const SetFigures& figures);
// a value set under `title`: its parts (beside the set `reference` and the change from it,
// where there is one), its notes and `moreNotes`, a warning on values outside the usual range,
// its figure lines;
void writeValueSet(std::ostream& out, const DesignHeading& heading, const SetReport& set, const SetReport* reference,
                   const std::string& title, const std::vector<std::string>& moreNotes = {},
                   const PartColumns& columns = {});
// the tolerance run's percentiles and shares of builds;
void writeToleranceSection(std::ostream& out, const DesignHeading& heading, const ToleranceSection& tolerances);
// the sensitivities' table.
void writeSensitivitySection(std::ostream& out, const SensitivitySection& sensitivities,
                             const PartColumns& columns = {});

// "  coarsest series within 1 %: E48" and "  worst error by series: E12 4.1 %, ...", two lines.
std::string seriesReachText(const SeriesSection& reach);
// What the standard set's heading adds after its series: with --series auto ", the coarsest
// series within 1 %" or " (no series is within 1 %)", else nothing.
std::string seriesChoiceText(const SeriesSection& reach);
// The pairs of tolerances the yield search tried for the set of `tolerances`, and the one to buy.
void writeYieldSection(std::ostream& out, const YieldChoice& yield, const ToleranceSection& tolerances);

}  // namespace quorvel
