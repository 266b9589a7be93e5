#pragma once
// The program's character set: printable ASCII plus 18 code page 437 box and symbol codes,
// and their Unicode equivalents for a UTF-8 terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The Unicode code point shown for a code page 437 code the program uses. Codes outside the
// program's set (control codes, unused high codes) come out as U+0020 so that nothing but a
// printable character can ever reach the terminal.
char32_t cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a code point, when the screen can show it.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of a code page 437 cell.
void appendUtf8(std::string& out, std::uint8_t code);

// Turns program text (UTF-8 source literals such as "╔══") into code page 437 codes.
// Every character outside the set becomes '?'.
std::string utf8ToCp437(std::string_view utf8);

// And back: code page 437 codes to UTF-8.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace quorvel
