#pragma once
// The program's character set: printable ASCII plus 18 code page 437 box and symbol codes,
// and their Unicode equivalents for a UTF-8 terminal.

#include <array>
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

// The UTF-8 form of every code, worked out once: a cell costs one table look-up.
struct Utf8Glyph {
  char bytes[3];
  std::uint8_t size;  // 1 for ASCII and the blank, 3 for the box and symbol characters
};
static_assert(sizeof(Utf8Glyph) == 4, "a glyph is copied as one four-byte word");
extern const std::array<Utf8Glyph, 256> kUtf8Glyphs;

// Writes the UTF-8 form of `count` codes at `out` and returns the end. The buffer needs room
// for three bytes a code and one more (each glyph is stored as one four-byte word).
char* writeUtf8(char* out, const std::uint8_t* codes, int count);

// Appends the UTF-8 form of a code page 437 cell.
inline void appendUtf8(std::string& out, std::uint8_t code) {
  out.append(kUtf8Glyphs[code].bytes, kUtf8Glyphs[code].size);
}

// Turns program text (UTF-8 source literals such as "╔══") into code page 437 codes.
// Every character outside the set becomes '?'.
std::string utf8ToCp437(std::string_view utf8);

// And back: code page 437 codes to UTF-8.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace quorvel
