#include "refusal/argument_text.h"

namespace quorvel {

// An argument as a message quotes it: control bytes (C0, DEL and C1, the latter raw or in
// UTF-8) and bytes that are not UTF-8 are written as \xHH, and a backslash as \\, so that
// nothing typed on the command line acts on the terminal that shows the message.
std::string shown(const std::string& argument) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto escape = [&](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  };
  for (std::size_t i = 0; i < argument.size();) {
    const auto b = static_cast<unsigned char>(argument[i]);
    if (b < 0x20 || b == 0x7F) {
      escape(b);
      ++i;
      continue;
    }
    if (b == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A UTF-8 character is kept whole, unless it is a C1 control (U+0080 to U+009F).
    const std::size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    bool whole = length > 0 && i + length <= argument.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(argument[i + k]) & 0xC0) == 0x80;
    }
    const bool c1 = b == 0xC2 && whole && static_cast<unsigned char>(argument[i + 1]) < 0xA0;
    if (!whole || c1) {
      for (std::size_t k = 0; k < (c1 ? 2 : 1); ++k) escape(static_cast<unsigned char>(argument[i + k]));
      i += c1 ? 2 : 1;
      continue;
    }
    out.append(argument, i, length);
    i += length;
  }
  return out;
}

std::string quotedArgument(const std::string& argument) { return "\"" + shown(argument) + "\""; }

}  // namespace quorvel
