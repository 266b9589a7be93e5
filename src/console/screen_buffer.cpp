#include "console/screen_buffer.h"

#include "console/cp437.h"

namespace quorvel {

int ScreenBuffer::shownLength(int row) const {
  const auto& cells = this->cells[static_cast<std::size_t>(row - 1)];
  int end = kScreenColumns;
  while (end > 0) {
    const Utf8Glyph& g = kUtf8Glyphs[cells[static_cast<std::size_t>(end - 1)]];
    if (g.size != 1 || g.bytes[0] != ' ') break;
    --end;
  }
  return end;
}

std::string ScreenBuffer::rowText(int row) const {
  char buffer[kScreenColumns * 3 + 1];
  const auto& codes = cells[static_cast<std::size_t>(row - 1)];
  const char* end = writeUtf8(buffer, codes.data(), kScreenColumns);
  return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

std::size_t ScreenBuffer::writeText(char* out) const {
  char* p = out;
  for (int r = 1; r <= kScreenRows; ++r) {
    p = writeUtf8(p, cells[static_cast<std::size_t>(r - 1)].data(), shownLength(r));
    if (r < kScreenRows) *p++ = '\n';
  }
  return static_cast<std::size_t>(p - out);
}

std::string ScreenBuffer::text() const {
  char buffer[kTextCapacity];
  return std::string(buffer, writeText(buffer));
}

}  // namespace quorvel
