/*
 * Compares a screen with a picture row by row. Both texts are split by rowsOf, which also strips
 * trailing blanks, and a picture that is too short is filled up with empty rows to kScreenRows, so
 * a test may leave out the blank bottom of a screen.
 */
#include "support/screen_compare.h"

#include <sstream>
#include <vector>

namespace quorvel::testing {

namespace {

std::vector<std::string> rowsOf(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // With <=, a text that ends in a newline yields one more, empty row: "a\n" gives two rows.
  while (start <= text.size()) {
    const auto end = text.find('\n', start);
    std::string row(text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                     : end - start));
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return rows;
}

}  // namespace

std::string picture(std::string_view raw) {
  // Only one newline goes, so "\n\nx" keeps a blank first row.
  if (!raw.empty() && raw.front() == '\n') raw.remove_prefix(1);
  return std::string(raw);
}

::testing::AssertionResult screenMatches(const ScreenBuffer& screen, std::string_view expected) {
  std::vector<std::string> want = rowsOf(picture(expected));
  while (want.size() < static_cast<std::size_t>(kScreenRows)) want.emplace_back();
  if (want.size() > static_cast<std::size_t>(kScreenRows)) {
    while (!want.empty() && want.back().empty()) want.pop_back();
  }
  const std::vector<std::string> got = rowsOf(screen.text());
  std::ostringstream diff;
  bool same = want.size() == got.size();
  for (std::size_t r = 0; r < std::max(want.size(), got.size()); ++r) {
    const std::string w = r < want.size() ? want[r] : "<none>";
    const std::string g = r < got.size() ? got[r] : "<none>";
    if (w != g) {
      same = false;
      diff << "row " << r + 1 << "\n  expected |" << w << "|\n  actual   |" << g << "|\n";
    }
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "screen differs:\n" << diff.str();
}

}  // namespace quorvel::testing
