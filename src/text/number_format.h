#pragma once
// The program's number format: sign place ("-" or a blank), at most 7 significant digits taken
// from a 16-digit expansion (ties up), fixed form or exponent form, one trailing blank.

#include <string>

namespace quorvel {

// The text Console::printNumber prints for x, e.g. " .53 ", "-7 ", " 2.25E+09 ".
std::string formatNumber(float x);

}  // namespace quorvel
