#include "console/cp437.h"

#include <array>
#include <cstring>
#include <utility>

namespace quorvel {

namespace {

// The box and symbol codes the program draws with, and what a UTF-8 terminal shows for them.
constexpr std::array<std::pair<std::uint8_t, char32_t>, 18> kGlyphs{{
    {179, U'\u2502'}, {180, U'\u2524'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'},
    {191, U'\u2510'}, {192, U'\u2514'}, {193, U'\u2534'}, {194, U'\u252C'}, {195, U'\u251C'},
    {196, U'\u2500'}, {197, U'\u253C'}, {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'},
    {217, U'\u2518'}, {218, U'\u250C'}, {243, U'\u2264'},
}};

constexpr char32_t unicodeOf(std::uint8_t code) {
  if (code >= 32 && code <= 126) return code;
  for (const auto& [c, u] : kGlyphs) {
    if (c == code) return u;
  }
  return U' ';
}

// The program's code points are all below U+0800 or, for the box characters, three bytes long.
constexpr Utf8Glyph encode(char32_t cp) {
  if (cp < 0x80) return {{static_cast<char>(cp), 0, 0}, 1};
  if (cp < 0x800) {
    return {{static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0}, 2};
  }
  return {{static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
           static_cast<char>(0x80 | (cp & 0x3F))},
          3};
}

constexpr std::array<Utf8Glyph, 256> buildGlyphs() {
  std::array<Utf8Glyph, 256> table{};
  for (int code = 0; code < 256; ++code) {
    table[static_cast<std::size_t>(code)] = encode(unicodeOf(static_cast<std::uint8_t>(code)));
  }
  return table;
}

}  // namespace

constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = buildGlyphs();

char32_t cp437ToUnicode(std::uint8_t code) { return unicodeOf(code); }

namespace {

constexpr std::uint64_t kEach(std::uint8_t b) { return 0x0101010101010101ULL * b; }

// All eight codes printable ASCII (32 to 126), which are their own UTF-8.
bool allAscii(std::uint64_t x) {
  const std::uint64_t high = x & kEach(0x80);
  const std::uint64_t below32 = (x - kEach(0x20)) & ~x & kEach(0x80);
  const std::uint64_t del = x ^ kEach(0x7F);
  const std::uint64_t is127 = (del - kEach(0x01)) & ~del & kEach(0x80);
  return (high | below32 | is127) == 0;
}

}  // namespace

// Runs of ASCII go eight codes at a time; any other code is one table look-up and one
// four-byte store, the pointer moving on by the glyph's size.
char* writeUtf8(char* out, const std::uint8_t* codes, int count) {
  int i = 0;
  while (i < count) {
    if (i + 8 <= count) {
      std::uint64_t eight;
      std::memcpy(&eight, codes + i, sizeof eight);
      if (allAscii(eight)) {
        std::memcpy(out, &eight, sizeof eight);
        out += 8;
        i += 8;
        continue;
      }
    }
    for (const int stop = i + 8 < count ? i + 8 : count; i < stop; ++i) {
      const Utf8Glyph& g = kUtf8Glyphs[codes[i]];
      std::memcpy(out, &g, sizeof g);
      out += g.size;
    }
  }
  return out;
}

std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint) {
  if (codePoint >= 32 && codePoint <= 126) return static_cast<std::uint8_t>(codePoint);
  for (const auto& [c, u] : kGlyphs) {
    if (u == codePoint) return c;
  }
  return std::nullopt;
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
      cp = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0x80) {
      cp = 0xFFFD;  // a stray continuation byte
    }
    if (i + length > utf8.size()) {
      cp = 0xFFFD;
      length = utf8.size() - i;
    } else {
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) {
          cp = 0xFFFD;
          length = k;
          break;
        }
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    out.push_back(static_cast<char>(unicodeToCp437(cp).value_or('?')));
    i += length;
  }
  return out;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) appendUtf8(out, static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace quorvel
