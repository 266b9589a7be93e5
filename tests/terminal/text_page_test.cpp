// Text mode's pages: whatever rows a page takes over from the page before or from the row
// above, it reads exactly as the screen converted afresh, cell by cell.

#include "terminal/text_page.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "terminal/sample_screen.h"

namespace quorvel {
namespace {

// The page converted the slow way: each cell's code point encoded here, trailing blanks cut.
std::string expectedPage(const ScreenBuffer& s) {
  std::string page = "\f";
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string line;
    for (int c = 1; c <= kScreenColumns; ++c) {
      const char32_t u = cp437ToUnicode(s.at(r, c));
      if (u < 0x80) {
        line += static_cast<char>(u);
      } else {
        line += static_cast<char>(0xE0 | (u >> 12));
        line += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        line += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    page += line + "\n";
  }
  return page;
}

TEST(TextPage, EveryPageReadsAsTheScreenConvertedAfresh) {
  ScreenBuffer framed;
  for (int r = 1; r <= 23; ++r) testing::put(framed, r, 1, "║"), testing::put(framed, r, 79, "║");
  testing::put(framed, 1, 1, "╔");
  for (int c = 2; c <= 79; ++c) testing::put(framed, 1, c, c == 79 ? "╗" : "═");
  testing::put(framed, 1, 80, "║");                         // a glyph in column 80
  testing::put(framed, 5, 3, "12345678abcdefgh ≤ .01 uF");  // ASCII runs of eight, then a symbol
  testing::put(framed, 24, 73, "edge at8");                 // up to column 80
  for (int c = 1; c <= 8; ++c)
    framed.cells[9][static_cast<std::size_t>(c + 10)] = static_cast<std::uint8_t>(c * 31);
  framed.cells[11][40] = 0;    // codes outside the set show as blanks,
  framed.cells[11][78] = 127;  // also at the end of a row, where they are cut
  framed.cells[11][79] = 255;

  ScreenBuffer edited = testing::menuScreen();
  testing::put(edited, 17, 54, "1 000");

  const ScreenBuffer screens[] = {testing::menuScreen(), testing::menuScreen(), edited, framed, framed,
                                  testing::menuScreen(), ScreenBuffer{}};
  TextPage page;
  for (const ScreenBuffer& s : screens) {
    const std::string_view built = page.build(s);
    EXPECT_EQ(std::string(built), expectedPage(s));
    EXPECT_EQ(std::string(built), "\f" + s.text() + "\n");
  }
}

}  // namespace
}  // namespace quorvel
