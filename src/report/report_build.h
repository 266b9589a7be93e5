#pragma once
// The one build of an invocation: the plan (analysis/build_plan.h) a report request asks for,
// its sets chosen once from the request's options. The report, the netlist and the plot each
// take their sets from it.

#include "analysis/build_plan.h"
#include "report/report_request.h"

namespace quorvel {

// What a writer needs of the plan beyond the sets: a report every analysis of the set to build;
// a netlist or a plot only the sets (and the tolerances a yield buys, for an envelope).
enum class BuildNeeds { Report, Sets };

BuildChoices buildChoices(const ReportRequest& request, BuildNeeds needs);
BuildPlan reportBuild(const ReportRequest& request, BuildNeeds needs);

}  // namespace quorvel
