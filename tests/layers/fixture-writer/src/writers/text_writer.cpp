// A writer that formats a report, and reaches past it into the analysis.
#include "writers/text_writer.h"
#include "text/number_format.h"
#include "report/design_report.h"

#include "analysis/design_check.h"
