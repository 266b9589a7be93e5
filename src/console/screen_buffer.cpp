#include "console/screen_buffer.h"

#include <cstring>

#include "console/cp437.h"

namespace quorvel {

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

// Writes the UTF-8 of cells [0, end) at p and returns the end. Every glyph is copied as four
// bytes and the pointer moves by its size, so the buffer needs room for three bytes a cell and
// one more; runs of ASCII go eight cells at a time.
char* putCells(char* p, const std::array<std::uint8_t, kScreenColumns>& row, int end) {
  int c = 0;
  while (c < end) {
    if (c + 8 <= end) {
      std::uint64_t eight;
      std::memcpy(&eight, row.data() + c, sizeof eight);
      if (allAscii(eight)) {
        std::memcpy(p, &eight, sizeof eight);
        p += 8;
        c += 8;
        continue;
      }
    }
    const int stop = c + 8 < end ? c + 8 : end;
    for (; c < stop; ++c) {
      // One four-byte store of the glyph (its size byte lands past the glyph, where the next
      // glyph or nothing goes).
      const Utf8Glyph& g = kUtf8Glyphs[row[static_cast<std::size_t>(c)]];
      std::memcpy(p, &g, sizeof g);
      p += g.size;
    }
  }
  return p;
}

bool showsBlank(std::uint8_t code) {
  return kUtf8Glyphs[code].size == 1 && kUtf8Glyphs[code].bytes[0] == ' ';
}

}  // namespace

std::string ScreenBuffer::rowText(int row) const {
  char buffer[kScreenColumns * sizeof(Utf8Glyph::bytes) + 1];
  const char* end = putCells(buffer, cells[static_cast<std::size_t>(row - 1)], kScreenColumns);
  return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

std::size_t ScreenBuffer::writeText(char* out) const {
  char* p = out;
  for (int r = 0; r < kScreenRows; ++r) {
    const auto& row = cells[static_cast<std::size_t>(r)];
    int end = kScreenColumns;
    while (end > 0 && showsBlank(row[static_cast<std::size_t>(end - 1)])) --end;
    p = putCells(p, row, end);
    if (r + 1 < kScreenRows) *p++ = '\n';
  }
  return static_cast<std::size_t>(p - out);
}

std::string ScreenBuffer::text() const {
  char buffer[kTextCapacity];
  return std::string(buffer, writeText(buffer));
}

}  // namespace quorvel
