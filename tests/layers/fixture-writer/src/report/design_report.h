#pragma once
// The report builds on the analysis and the console's number text.
#include "analysis/design_check.h"
#include "console/number_format.h"
