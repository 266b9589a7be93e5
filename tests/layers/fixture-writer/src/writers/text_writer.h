#pragma once
#include "report/design_report.h"
