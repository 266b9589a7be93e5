#pragma once
// A family routine run against scripted keys on a virtual console, for the band-pass and
// band-reject tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "dialogue/program.h"

namespace quorvel {

// `count` cells of `screen` from (row, col) as text; the value labels and prompts are ASCII.
inline std::string asciiCells(const ScreenBuffer& screen, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += static_cast<char>(screen.at(row, c));
  return text;
}

struct BandDialogueRun {
  VirtualBackend backend;
  Console console{backend};
  Program program{console};
  std::optional<Screen> next;      // the routine's result; none when the run ended inside it
  std::optional<int> endStatus;    // the RunEnd status when it did

  BandDialogueRun(Screen (*routine)(Program&), std::string_view keys) {
    program.frequencyWord = "center";  // as the main menu sets it for both families
    backend.type(keys);
    try {
      next = routine(program);
    } catch (const RunEnd& end) {
      endStatus = end.status;
    }
  }

  std::string screen() const { return console.screen().text(); }
  std::string cells(int row, int col, int count) const {
    return asciiCells(console.screen(), row, col, count);
  }
  // The screen as the reply with this number (0 = the first) began.
  std::string replyScreen(std::size_t reply) const {
    return backend.replyScreens().at(reply).text();
  }
  std::size_t replies() const { return backend.replyScreens().size(); }
};

// A value label as it must stand on the screen: its text from (row, col).
struct Label {
  int row;
  int col;
  std::string text;
};

inline void expectLabels(const BandDialogueRun& run, const std::vector<Label>& labels) {
  for (const Label& label : labels) {
    EXPECT_EQ(run.cells(label.row, label.col, static_cast<int>(label.text.size())), label.text)
        << "at (" << label.row << ", " << label.col << ")";
  }
}

// A framed screen as the document draws rows 1 to 23; rows 24 and 25 are blank.
inline std::string framedScreen(std::string_view rows1to23) {
  return std::string(rows1to23) + "\n\n";
}

}  // namespace quorvel
