#pragma once
// A response as comma-separated values: a header row, then one row per frequency: the
// frequency in hertz, then for each curve its magnitude, its magnitude in dB and its phase in
// degrees; with an envelope, its low and high dB last. Numbers in %.10g; names quoted.

#include <string>

#include "report/response_plot.h"

namespace quorvel {

std::string csvTable(const ResponsePlot& plot);

}  // namespace quorvel
