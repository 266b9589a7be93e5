#pragma once
// A family routine run against scripted keys on a virtual console, as the main menu enters
// it, and ways to read the screens it left.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "dialogue/program.h"

namespace quorvel::testing {

using FamilyRoutine = Screen (*)(Program&);

// `count` cells of one screen row from column `col`, as UTF-8 text.
inline std::string cellsOf(const ScreenBuffer& screen, int row, int col, int count) {
  const std::string text = screen.rowText(row);
  std::string cells;
  std::size_t at = 0;
  for (int c = 1; c < col + count && at < text.size(); ++c) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (c >= col) cells += text.substr(at, length);
    at += length;
  }
  return cells;
}

struct FamilyRun {
  VirtualBackend backend;
  Console console{backend};
  Program program{console};
  std::optional<Screen> next;    // the routine's result; none when the run ended inside it
  std::optional<int> endStatus;  // the RunEnd status when it did

  // `shownSet`: the value set the result screens show (quorvel --values); none for the table's.
  FamilyRun(FamilyRoutine routine, std::string_view keys,
            std::optional<ShownSetName> shownSet = std::nullopt) {
    program.shownSet = std::move(shownSet);
    backend.type(keys);
    try {
      next = routine(program);
    } catch (const RunEnd& end) {
      endStatus = end.status;
    }
  }

  std::string screen() const { return console.screen().text(); }
  // `count` cells from (row, col) of the screen as it stands now, as UTF-8 text.
  std::string cells(int row, int col, int count) const {
    return cellsOf(console.screen(), row, col, count);
  }
  std::string replyCells(std::size_t reply, int row, int col, int count) const {
    return cellsOf(backend.replyScreens().at(reply), row, col, count);
  }
  std::size_t replies() const { return backend.replyScreens().size(); }
  // The screen as the reply with this number (0 = the first) began.
  std::string replyScreen(std::size_t reply) const {
    return backend.replyScreens().at(reply).text();
  }
};

// A text as it must stand on the final screen, from (row, col).
struct Cells {
  int row;
  int col;
  std::string text;
};

inline void expectCells(const FamilyRun& run, const std::vector<Cells>& expected) {
  for (const Cells& e : expected) {
    int count = 0;  // cells, not bytes
    for (const char byte : e.text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    EXPECT_EQ(run.cells(e.row, e.col, count), e.text)
        << "at (" << e.row << ", " << e.col << ")";
  }
}

// A result screen as it stands while the closing sequence waits, less that sequence's own
// "Hit <Enter> to continue ..." line: the screen as the family leaves it.
inline std::string withoutFinishLine(std::string_view picture) {
  std::string screen(picture);
  const std::string_view line = "Hit <Enter> to continue ...";
  const auto at = screen.find(line);
  if (at != std::string::npos) screen.replace(at, line.size(), std::string(line.size(), ' '));
  return screen;
}

// A framed screen drawn as rows 1 to 23; rows 24 and 25 are blank.
inline std::string framedScreen(std::string_view rows1to23) {
  return std::string(rows1to23) + "\n\n";
}

}  // namespace quorvel::testing
