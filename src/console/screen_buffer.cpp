#include "console/screen_buffer.h"

#include <cstring>

#include "console/cp437.h"

namespace quorvel {

namespace {

// Writes the UTF-8 of cells [0, end) at p and returns the end. Every glyph is copied as three
// bytes and the pointer moves by its size, so the buffer needs room for three bytes a cell.
char* putCells(char* p, const std::array<std::uint8_t, kScreenColumns>& row, int end) {
  for (int c = 0; c < end; ++c) {
    const Utf8Glyph& g = kUtf8Glyphs[row[static_cast<std::size_t>(c)]];
    std::memcpy(p, g.bytes, sizeof g.bytes);
    p += g.size;
  }
  return p;
}

bool showsBlank(std::uint8_t code) {
  return kUtf8Glyphs[code].size == 1 && kUtf8Glyphs[code].bytes[0] == ' ';
}

}  // namespace

std::string ScreenBuffer::rowText(int row) const {
  std::string out(kScreenColumns * sizeof(Utf8Glyph::bytes), '\0');
  char* end = putCells(out.data(), cells[static_cast<std::size_t>(row - 1)], kScreenColumns);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

void ScreenBuffer::appendText(std::string& out) const {
  const std::size_t start = out.size();
  out.resize(start + kScreenRows * (kScreenColumns * sizeof(Utf8Glyph::bytes) + 1));
  char* p = out.data() + start;
  for (int r = 0; r < kScreenRows; ++r) {
    const auto& row = cells[static_cast<std::size_t>(r)];
    int end = kScreenColumns;
    while (end > 0 && showsBlank(row[static_cast<std::size_t>(end - 1)])) --end;
    p = putCells(p, row, end);
    if (r + 1 < kScreenRows) *p++ = '\n';
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string ScreenBuffer::text() const {
  std::string out;
  appendText(out);
  return out;
}

}  // namespace quorvel
