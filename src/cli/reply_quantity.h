#pragma once
// C and F on a command line, read as the interactive program reads its replies (.01, 1E3,
// 4.7D-3, blanks inside skipped; nothing, a lone sign or a lone point is 0) after an SI prefix
// and unit if any (10n, 4.7nF, 12.5kHz: quantity.h), into the binary32 value the program
// stores. Only a positive value in binary32 range is taken.
//
//   const Result<float> c = readPositiveReply("4.7nF", kMicrofarads);  // .0047f
//   if (!c.ok()) refusal = c.refusal().about(Field::Capacitor);  // C "0" is zero (the program would ...)

#include <optional>
#include <string>

#include "cli/quantity.h"
#include "refusal/refusal.h"

namespace quorvel {

// The value, or a refusal of the text (Field::None) whose reason is "is not a number", "has no digits before its unit
// letter", "is zero (the program would stop with "Division by zero")", "is negative", or
// "is out of binary32 range (...)".
Result<float> readPositiveReply(const std::string& text, QuantityUnit unit);

}  // namespace quorvel
