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

// The significant digits of a realised ripple and Q.
struct FigurePrecision {
  int ripple;
  int q;
};
// Every figure line of a report, the table's overview and each value set alike.
inline constexpr FigurePrecision kFigureLinePrecision{5, 6};

// A figure line's error: "+0.345 %", "+0.000 %" for none.
std::string figureLineError(double error);
// A claimed figure's error as it is judged: a ripple's as its change in dB ("+0.022 dB"),
// every other figure's in per cent.
std::string figureRowError(const FigureRow& row);
// The mask a report is read against, and how each part of it is measured (two lines or three).
std::string maskStatement(const FilterMask& mask, Family family);

// A bound of a claim (a notch's rejection, a mask's pass and stop band): a floor or a ceiling,
// not a target.
bool isBound(Figure figure);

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
// A figure row's line: as figureLine with figureRowError, a bound's with its margin ("claimed
// at least 40 dB  margin -8.1 dB").
std::string figureRowLine(const std::string& name, const FigureTexts& texts, const FigureRow& row);

}  // namespace quorvel
