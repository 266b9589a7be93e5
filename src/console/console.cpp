#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/cp437.h"
#include "text/number_format.h"
#include "console/reply_parser.h"
#include "console/run_end.h"

namespace quorvel {

namespace {

constexpr int kScrollBottom = 24;   // rows 1 to 24 scroll; row 25 stands outside
constexpr int kPastEnd = kScreenColumns + 1;  // cursor column after a character in column 80
constexpr int kPausePollMilliseconds = 10;

}  // namespace

void Console::clear() { screen_.clear(); }

void Console::locate(int row, int col) {
  screen_.cursorRow = std::clamp(row, 1, kRows);
  screen_.cursorColumn = std::clamp(col, 1, kColumns);
}

int Console::row() const {
  if (screen_.cursorColumn < kPastEnd) return screen_.cursorRow;
  return std::min(screen_.cursorRow + 1, kScrollBottom);
}

void Console::scroll() {
  auto& cells = screen_.cells;
  std::move(cells.begin() + 1, cells.begin() + kScrollBottom, cells.begin());
  cells[kScrollBottom - 1].fill(' ');
  ++scrollCount_;
}

void Console::lineEnd() {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow >= kScrollBottom) {
    scroll();
    screen_.cursorRow = kScrollBottom;
  } else {
    ++screen_.cursorRow;
  }
}

void Console::putCode(unsigned char code) {
  if (screen_.cursorColumn >= kPastEnd) lineEnd();
  screen_.cells[screen_.cursorRow - 1][screen_.cursorColumn - 1] = code;
  ++screen_.cursorColumn;
}

// The fit rule: a text longer than the room left on the row, with the cursor not in column 1,
// starts on the next row; then its characters go out one by one, wrapping after column 80.
void Console::writeCodes(std::string_view cp437) {
  const int room = kColumns - screen_.cursorColumn + 1;
  if (static_cast<int>(cp437.size()) > room && screen_.cursorColumn != 1) lineEnd();
  for (char c : cp437) putCode(static_cast<unsigned char>(c));
}

void Console::print(std::string_view text) { writeCodes(utf8ToCp437(text)); }

void Console::printLine(std::string_view text) {
  print(text);
  lineEnd();
}

void Console::printNumber(float x) { writeCodes(formatNumber(x)); }

// One reply line: echo from the cursor, editing keys, at most 255 characters, Enter ends it
// with a line end from wherever the cursor stands in the reply.
std::string Console::readReply() {
  if (screen_.cursorColumn >= kPastEnd) lineEnd();
  const long anchor = static_cast<long>(screen_.cursorRow - 1) * kColumns + (screen_.cursorColumn - 1);
  const long scrollsAtStart = scrollCount_;
  // Where the reply begins now: scrolling moves it up a row each time.
  auto start = [&] { return anchor - (scrollCount_ - scrollsAtStart) * kColumns; };
  auto placeCursor = [&](std::size_t index) {
    const long at = start() + static_cast<long>(index);
    if (index > 0 && at % kColumns == 0) {  // just after column 80: the wrap is still pending
      screen_.cursorRow = static_cast<int>((at - 1) / kColumns) + 1;
      screen_.cursorColumn = kPastEnd;
    } else {
      screen_.cursorRow = static_cast<int>(at / kColumns) + 1;
      screen_.cursorColumn = static_cast<int>(at % kColumns) + 1;
    }
  };

  std::string reply;
  std::size_t position = 0;
  std::size_t shown = 0;  // cells of the screen the echo has covered
  auto redraw = [&] {
    placeCursor(0);
    for (char c : reply) putCode(static_cast<unsigned char>(c));
    for (std::size_t k = reply.size(); k < shown; ++k) putCode(' ');
    shown = reply.size();
    placeCursor(position);
  };

  backend_.present(screen_, Moment::ReplyStarts);
  for (;;) {
    const Key key = backend_.readKey();
    switch (key.kind) {
      case Key::Kind::Character:
        if (reply.size() >= static_cast<std::size_t>(kMaxReply)) {
          backend_.beep();
          break;
        }
        reply.insert(position++, 1, static_cast<char>(key.code));
        redraw();
        break;
      case Key::Kind::Backspace:
        if (position == 0) {
          backend_.beep();
          break;
        }
        reply.erase(--position, 1);
        redraw();
        break;
      case Key::Kind::Delete:
        if (position == reply.size()) {
          backend_.beep();
          break;
        }
        reply.erase(position, 1);
        redraw();
        break;
      case Key::Kind::Left:
        if (position > 0) placeCursor(--position);
        break;
      case Key::Kind::Right:
        if (position < reply.size()) placeCursor(++position);
        break;
      case Key::Kind::Home:
        placeCursor(position = 0);
        break;
      case Key::Kind::End:
        placeCursor(position = reply.size());
        break;
      case Key::Kind::Enter:
        placeCursor(position);
        lineEnd();
        return reply;
      case Key::Kind::EndOfInput:
        throw RunEnd{statusCode(ExitStatus::InputEnded)};
      case Key::Kind::Refused:
        backend_.beep();
        break;
    }
    backend_.present(screen_, Moment::Typing);
  }
}

float Console::askNumber(std::string_view prompt) {
  const std::string promptCodes = utf8ToCp437(prompt);
  for (;;) {
    writeCodes(promptCodes);
    writeCodes("? ");
    const NumberReply answer = parseNumberReply(readReply());
    if (answer.verdict == NumberReply::Verdict::Number) return answer.value;
    lineEnd();
    if (answer.verdict == NumberReply::Verdict::Overflow) {
      writeCodes("Overflow");
      lineEnd();
    }
    writeCodes("Redo from start");
    lineEnd();
  }
}

void Console::waitEnter(std::string_view prompt) {
  const std::string promptCodes = utf8ToCp437(prompt);
  for (;;) {
    writeCodes(promptCodes);
    if (isSingleItemReply(readReply())) return;
    lineEnd();
    writeCodes("Redo from start");
    lineEnd();
  }
}

// Polls the time-of-day clock until it has moved `seconds` away from the start, either way:
// over midnight the clock falls back to 0 and the pause ends there. Keys typed meanwhile stay
// queued for the next reply. A backend that nobody watches skips the wait.
void Console::pause(float seconds) {
  const double startedAt = backend_.clockSeconds();
  backend_.present(screen_, Moment::Pausing);
  if (!backend_.waitsOutPauses()) return;
  while (std::fabs(backend_.clockSeconds() - startedAt) < seconds) {
    backend_.idle(kPausePollMilliseconds);
  }
}

void Console::stopWithError(std::string_view message, std::string_view where) {
  lineEnd();
  print(message);
  print(where);
  lineEnd();
  print("Hit any key to return to system");
  backend_.discardTypeahead();
  backend_.present(screen_, Moment::Stopping);
  (void)backend_.readKey();  // any key, not echoed; the end of input ends the wait as well
  lineEnd();
  backend_.present(screen_, Moment::Ending);
  throw RunEnd{statusCode(ExitStatus::Failed)};
}

}  // namespace quorvel
