#pragma once
// How a typed reply is read: a list of items separated by commas; a number item with optional
// sign, digits, one point and an E or D exponent, blanks and tabs inside skipped; a text item
// up to the next comma, or a quoted one up to its closing double quote.

#include <string_view>

namespace quorvel {

struct NumberReply {
  enum class Verdict { Number, Bad, Overflow };
  Verdict verdict;
  float value;  // the nearest binary32 value when verdict is Number
};

// A reply to Console::askNumber (code page 437 text as typed).
NumberReply parseNumberReply(std::string_view reply);

// A reply to Console::waitEnter is good when it holds at most one item and nothing after it.
bool isSingleItemReply(std::string_view reply);

}  // namespace quorvel
