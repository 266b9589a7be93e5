#pragma once
// The options quorvel-check shares with quorvel-design, read alike by both programs. Each reader
// takes the option's value into its place, or returns the whole message (the option, its value
// quoted, what is wrong) and leaves the place as it was:
//   --gbw HZ, --fmax HZ, --swing VPP   positive, perhaps with a prefix and unit (2.5M, 10V)
//   --a0 DB                            above 0 and at most 300, kept as a gain ratio
//   --values SET[,SET...]              the value sets, each named once
//   --tolerance R,C                    per cent, 0 to 50 each, kept as fractions
//   --trials N                         1 to 1000000
//   --seed S                           a whole number

#include <optional>
#include <string>
#include <vector>

#include "report/report_request.h"

namespace quorvel {

std::optional<std::string> readOpAmpFigure(const std::string& name, const std::string& value, double* to);
std::optional<std::string> readOpenLoopGain(const std::string& value, double* gain);
// `withTable`: the table's own values are a set (quorvel-check); a designed filter has none.
std::optional<std::string> readValueSets(const std::string& value, bool withTable, std::vector<ValueSetName>* sets);
std::optional<std::string> readTolerances(const std::string& value, ToleranceRun* run);
std::optional<std::string> readTrials(const std::string& value, ToleranceRun* run);
std::optional<std::string> readSeed(const std::string& value, ToleranceRun* run);

}  // namespace quorvel
