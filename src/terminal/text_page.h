#pragma once
// The page text mode writes for a screen: a form feed, the 25 rows as UTF-8 without their
// trailing blanks, joined by line ends, and a last line end. A row whose cells are those of the
// same row on the page before, or of the row just above, is copied as UTF-8 rather than
// converted again: successive pages of a dialogue share most of their rows.

#include <array>
#include <cstdint>
#include <string_view>

#include "console/screen_buffer.h"

namespace quorvel {

class TextPage {
 public:
  // The page for `screen`; valid until the next call.
  std::string_view build(const ScreenBuffer& screen);

 private:
  static constexpr std::size_t kCapacity = ScreenBuffer::kTextCapacity + 2;
  struct Page {
    std::array<char, kCapacity> text{};
    std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> rows{};
    std::array<std::uint16_t, kScreenRows> start{};  // each row's UTF-8 in `text`
    std::array<std::uint16_t, kScreenRows> length{};
  };
  std::array<Page, 2> pages_;
  int current_ = 0;
  bool havePrevious_ = false;
};

}  // namespace quorvel
