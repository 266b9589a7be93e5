#pragma once
// Every control sequence the terminal layer sends, named once (VT100 or xterm, all widely
// supported): the modes below, cursor addressing (CUP) and steps (CUF, CUB, backspace), the
// erases ED, ED 2, EL and ECH, and the bell. A mode the program sets stands beside the
// sequence that undoes it; the order of the enter and leave strings below is the order in
// which the steps are taken and undone.

#include <string>
#include <string_view>

namespace quorvel::seq {

// ESC [ : the control sequence introducer (CSI) that starts every sequence below.
inline constexpr std::string_view kCsi = "\x1b[";

// Alternate screen (xterm): the shell's screen is kept aside and comes back as it was.
inline constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
inline constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
// Autowrap (DECAWM): off, column 80 never wraps, so the last cell of row 25 is written without
// scrolling the window.
inline constexpr std::string_view kAutowrapOff = "\x1b[?7l";
inline constexpr std::string_view kAutowrapOn = "\x1b[?7h";
// The cursor (DECTCEM).
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
// Default attributes (SGR 0): one colour pair throughout, set on entry. Nothing changes them
// afterwards, so leaving needs no second one: the main screen comes back with its own.
inline constexpr std::string_view kDefaultAttributes = "\x1b[0m";
// Erasing (ED, EL, ECH) fills with the default attributes, the only ones the program uses, and
// never moves the cursor.
// The whole display (ED 2).
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
// From the cursor to the end of the display (ED): the rest of its row and every row below.
inline constexpr std::string_view kEraseBelow = "\x1b[J";
// From the cursor to the end of its row (EL).
inline constexpr std::string_view kEraseLineEnd = "\x1b[K";
// n cells from the cursor (ECH): step(n, kEraseCharacters).
inline constexpr char kEraseCharacters = 'X';
// Home, then erase the whole display, for the window-size notice.
inline constexpr std::string_view kHomeAndErase = "\x1b[H\x1b[2J";
// The beep.
inline constexpr std::string_view kBell = "\a";

// Entering screen mode: alternate screen, autowrap off, default attributes.
inline constexpr char kEnterScreenMode[] = "\x1b[?1049h\x1b[?7l\x1b[0m";
// Leaving it, each step undone: the cursor, autowrap and the main screen. The crash handler
// writes the same bytes.
inline constexpr char kLeaveScreenMode[] = "\x1b[?25h\x1b[?7h\x1b[?1049l";

// The number of decimal digits of n >= 1.
constexpr int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// ESC [ n <letter>, the count left out when it is 1 (the default of CUF and CUB: cursor n
// columns right, left; and of ECH: n cells erased).
inline std::string step(int n, char letter) {
  std::string s(kCsi);
  if (n != 1) s += std::to_string(n);
  s += letter;
  return s;
}
constexpr int stepLength(int n) { return 3 + (n != 1 ? digits(n) : 0); }

// Cursor to row r, column c (CUP), ESC [ r ; c H with the defaults (row 1, column 1) left out.
inline std::string jump(int row, int col) {
  std::string s(kCsi);
  if (row != 1 || col != 1) s += std::to_string(row);
  if (col != 1) s += ';' + std::to_string(col);
  s += 'H';
  return s;
}
constexpr int jumpLength(int row, int col) {
  return 3 + (row != 1 || col != 1 ? digits(row) : 0) + (col != 1 ? 1 + digits(col) : 0);
}

}  // namespace quorvel::seq
