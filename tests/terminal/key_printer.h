#pragma once
// Lets GoogleTest print a Key by name in failure messages.

#include <ostream>

#include "console/backend.h"

namespace quorvel {

inline void PrintTo(const Key& key, std::ostream* os) {
  static const char* const kNames[] = {"Character", "Enter", "Backspace", "Delete", "Left",
                                       "Right",     "Home",  "End",       "Refused", "EndOfInput"};
  *os << kNames[static_cast<int>(key.kind)];
  if (key.kind == Key::Kind::Character) *os << '(' << int{key.code} << ')';
}

}  // namespace quorvel
