#pragma once
// A part's words and value as the reports print them: its role in an engineer's words, its
// value as the result screen labels it, or in ohms with a set's digits. With the number text
// of text/number_text.h, every number a writer prints comes from these two headers, and
// every role's words from this one.

#include <string>

#include "analysis/circuit.h"
#include "text/number_text.h"

namespace quorvel {

// A part's role in words: a design's part by its role, an untyped one by its own label.
std::string partRoleText(const CircuitPart& part);

// A part's value outside the result screen's labels: a resistor in ohms with `digits`
// significant digits, a capacitor in uF as the program prints numbers.
std::string partValueText(const CircuitPart& part, int digits);

// A part's value label exactly as the result screen prints it: " 11.3 K", " .01 uF".
std::string resultScreenLabel(const CircuitPart& part);

// A pole pair's Q to `digits`: "infinite" for a pair that never decays (a lossless one, as a
// stage of huge gain leaves it), "-" for none.
std::string qText(double q, int digits);

// A frequency a figure was sought at, "848.826 Hz" to `digits`; "not found" for none (0, as the
// analysis leaves it, or not a number).
std::string foundHertzText(double hz, int digits);

}  // namespace quorvel
