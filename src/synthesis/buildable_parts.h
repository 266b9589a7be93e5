#pragma once
// The values a designed part may take: a request whose resistors or capacitors fall beyond
// them (an F of 1E300 Hz, a gain of 1E300, a band Q of a million at a tiny impedance) asks for
// parts nobody makes, and their values would leave the range the circuit's analysis holds.

#include <optional>

#include "analysis/circuit.h"
#include "refusal/refusal.h"
#include "synthesis/filter_request.h"

namespace quorvel {

inline constexpr double kLeastOhms = 1e-3;
inline constexpr double kMostOhms = 1e12;
inline constexpr double kLeastFarads = 1e-15;
inline constexpr double kMostFarads = 1;

// The first part of `circuit` outside those values, as a refusal naming the argument that most
// likely put it there (a gain part: --gain; else --c when given, else --f); nothing when every
// part lies within them.
std::optional<Refusal> refuseUnbuildableParts(const FilterRequest& asked, const Circuit& circuit);

}  // namespace quorvel
