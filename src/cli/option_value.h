#pragma once
// The values of options as every command-line program reads them. Each reader gives the value,
// or a refusal of the text (Field::None: the caller names the option, Refusal::about) whose
// reason follows the option and its quoted value:
//   --trials "x" is not a whole number        --gbw "0k" is zero
//   --a0 "1e-400" is out of range             --seed "000...1" has too many digits

#include <optional>
#include <string>
#include <vector>

#include "cli/quantity.h"
#include "refusal/refusal.h"

namespace quorvel {

// A plain decimal number, the whole text (digits, a point, a sign, an E exponent): "is not a
// number", or "is out of range" beyond double range.
Result<double> readDecimal(const std::string& text);

// A whole number of decimal digits only, at most 20 of them: "is not a whole number", "has too
// many digits" or "is out of range" beyond 18446744073709551615.
Result<unsigned long long> readWholeNumber(const std::string& text);

// A whole number from `least` to `most`; nothing when it is not one.
std::optional<long long> readWholeNumberFrom(const std::string& text, long long least, long long most);

// A quantity above 0 in `unit` (2.5M, 12.5kHz, 10n): the quantity's faults (quantity.h), or "is
// zero" or "is negative".
Result<double> readPositiveQuantity(const std::string& text, QuantityUnit unit);

// The parts of a list between commas, in order: "exact,E96" gives exact and E96, "" one empty part.
std::vector<std::string> commaSeparated(const std::string& text);

}  // namespace quorvel
