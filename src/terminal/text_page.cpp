/*
 * Fills two buffers in turn, so that the page before stays intact as a source of finished rows.
 * Each row's cells, offset and length are recorded for the next row and the next call.
 */
#include "terminal/text_page.h"

#include <cstring>

#include "console/cp437.h"

namespace quorvel {

std::string_view TextPage::build(const ScreenBuffer& screen) {
  const Page& previous = pages_[static_cast<std::size_t>(current_)];
  current_ ^= 1;
  Page& page = pages_[static_cast<std::size_t>(current_)];
  char* const begin = page.text.data();
  char* p = begin;
  *p++ = '\f';
  for (int r = 0; r < kScreenRows; ++r) {
    const auto& cells = screen.cells[static_cast<std::size_t>(r)];
    const char* from = nullptr;
    std::size_t length = 0;
    // Without the flag, a first screen of zero cells would match the zero-filled page and copy
    // rows never written.
    if (havePrevious_ && cells == previous.rows[static_cast<std::size_t>(r)]) {
      from = previous.text.data() + previous.start[static_cast<std::size_t>(r)];
      length = previous.length[static_cast<std::size_t>(r)];
    } else if (r > 0 && cells == page.rows[static_cast<std::size_t>(r - 1)]) {
      from = begin + page.start[static_cast<std::size_t>(r - 1)];
      length = page.length[static_cast<std::size_t>(r - 1)];
    }
    char* const rowStart = p;
    // The pointer decides, not the length: a matching blank row has length 0 and copies nothing.
    if (from != nullptr) {
      std::memcpy(p, from, length);
      p += length;
    } else {
      p = writeUtf8(p, cells.data(), screen.shownLength(r + 1));
    }
    page.rows[static_cast<std::size_t>(r)] = cells;
    // Offsets count the form feed, so row 0 starts at 1.
    page.start[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(rowStart - begin);
    page.length[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(p - rowStart);
    *p++ = '\n';  // between rows, and the last line end after row 25
  }
  havePrevious_ = true;
  return {begin, static_cast<std::size_t>(p - begin)};
}

}  // namespace quorvel
