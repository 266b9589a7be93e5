#include "console/screen_buffer.h"

#include "console/cp437.h"

namespace quorvel {

std::string ScreenBuffer::rowText(int row) const {
  std::string out;
  for (std::uint8_t code : cells[row - 1]) appendUtf8(out, code);
  return out;
}

std::string ScreenBuffer::text() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string line = rowText(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (r < kScreenRows) out += '\n';
  }
  return out;
}

}  // namespace quorvel
