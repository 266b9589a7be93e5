#pragma once
// The text writer's figure lines, one layout for every section of a report: the figure's name,
// what is realised, and where the design claims it the claim and the error.

#include <string>

#include "report/design_heading.h"
#include "report/figure_rows.h"

namespace quorvel {

// "gain", the design's frequency figure ("ripple edge"), "ripple", "-3 dB frequency", "Q",
// "notch residual", "f0"; a pole pair's Q is "Q".
std::string figureName(Figure figure, const DesignHeading& heading);

// The significant digits of a realised ripple and Q: the opening overview gives 4 and 5, the
// value sets 5 and 6.
struct FigurePrecision {
  int ripple;
  int q;
};

// A figure row's realised value and claim as a figure line prints them ("848.826 Hz",
// "1000 Hz"); the claim is empty where the design claims nothing of the figure.
struct FigureTexts {
  std::string realised;
  std::string claimed;
};
FigureTexts figureTexts(const FigureRow& row, FigurePrecision precision);

// "  gain               6                claimed 6            error +0.0 %", without the
// claim and error where `claimed` is empty; no trailing blanks.
std::string figureLine(const std::string& name, const std::string& realised, const std::string& claimed = {},
                       const std::string& error = {});

}  // namespace quorvel
