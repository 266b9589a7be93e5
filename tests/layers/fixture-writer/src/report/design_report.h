#pragma once
// The report builds on the analysis and the console's number text.
#include "analysis/design_check.h"
#include "text/number_format.h"
