// Paints the screens of a benchmark session with ncursesw, for comparing the bytes a curses
// program sends with the program's own renderer. The session runs first through the virtual
// console, which records every screen presented and whether the cursor shows; then each one is
// put on the curses screen cell by cell, the cursor placed and shown or hidden, and refresh()
// sends what curses finds changed. Built only where ncursesw is installed; it is a measuring
// tool, not part of the program.
//
// Measured from outside, in an 80 x 25 terminal, by counting its output writes under strace,
// beside `quorvel < keys` with the same session's keys: bench/compare_ncurses.sh does both in
// a tmux pane.
//
//   quorvel_ncurses_paint short|long

#include <algorithm>
#include <clocale>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/virtual_backend.h"
#include "dialogue/program.h"
#include "dialogue/run_program.h"
#include "sessions.h"
#include "terminal/terminal_backend.h"

// Last, and without its function-like macros (scroll, timeout, move, ...), which would
// otherwise rewrite the program's own names.
#define NCURSES_NOMACROS
#include <curses.h>

namespace {

using namespace quorvel;

struct Shot {
  ScreenBuffer screen;
  bool cursorVisible;
};

class RecordingBackend : public VirtualBackend {
 public:
  std::vector<Shot> shots;
  void present(const ScreenBuffer& screen, Moment moment) override {
    VirtualBackend::present(screen, moment);
    shots.push_back({screen, TerminalBackend::cursorVisibleAt(moment)});
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bench::Session& session =
      argc > 1 && std::strcmp(argv[1], "long") == 0 ? bench::kLongSession : bench::kShortSession;
  RecordingBackend backend;
  backend.keepReplyScreens(false);
  backend.type(session.keys);
  Console console(backend);
  Program program(console);
  runProgram(program);

  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  typeahead(-1);  // no input comes; never cut an update short to look for it
  for (const Shot& shot : backend.shots) {
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        const wchar_t glyph[2] = {static_cast<wchar_t>(cp437ToUnicode(shot.screen.at(r, c))), 0};
        cchar_t cell;
        setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
        mvadd_wch(r - 1, c - 1, &cell);  // the bottom-right cell returns ERR but is stored
      }
    }
    curs_set(shot.cursorVisible ? 1 : 0);
    move(shot.screen.cursorRow - 1, std::min(shot.screen.cursorColumn, kScreenColumns) - 1);
    refresh();
  }
  endwin();
  return 0;
}
