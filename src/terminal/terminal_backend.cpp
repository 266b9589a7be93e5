#include "terminal/terminal_backend.h"

#include <cerrno>
#include <ctime>
#include <string>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/run_end.h"
#include "terminal/control_sequences.h"

namespace quorvel {

namespace {

long long monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

TerminalBackend::TerminalBackend(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      screenMode_(::isatty(outputFd) == 1),
      inputIsTerminal_(::isatty(inputFd) == 1),
      // Handlers first, so that no signal can leave the terminal in our modes.
      relay_(screenMode_) {
  if (screenMode_) {
    // The modes go on the keyboard's terminal; when the keys come from a pipe, the screen's
    // terminal still gets them, so that stray typing is not echoed over the screen.
    const int fd = inputIsTerminal_ ? inputFd_ : outputFd_;
    if (::tcgetattr(fd, &original_) == 0) terminalFd_ = fd;
  }
  // With the screen on a pipe, a keyboard stays in cooked mode: the user sees the line being
  // typed and the terminal's own line editing applies; the console gets the finished line.

  if (screenMode_) {
    enterScreen();
    checkWindow();
  }
  lastByteMs_ = monotonicMs();
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::enterScreen() {
  if (terminalFd_ >= 0) {
    termios raw = original_;
    // Input: bytes as typed.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);   // Enter stays CR (and Ctrl-J stays LF)
    raw.c_iflag &= ~static_cast<tcflag_t>(INLCR);   // LF is not turned into CR either
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNCR);   // and CR is not dropped
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);    // Ctrl-S / Ctrl-Q do not freeze the output
    raw.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);  // all 8 bits: UTF-8 needs them
    // Local modes: no line discipline of the terminal's own.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // every byte at once, not a line at Enter
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // the console echoes what it accepts
    raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);  // Ctrl-V (literal next) and Ctrl-O are keys
    raw.c_lflag |= ISIG;  // kept: Ctrl-C, Ctrl-\ and Ctrl-Z still send their signals
    // Output modes stay as they are: the program sends no line ends while in raw mode.
    // read() returns as soon as one byte is there (VMIN 1) and has no timer (VTIME 0). It is
    // only called when poll() has found input, so it never blocks, and a return of 0 always
    // means end of input (with VMIN 0 it could also mean "nothing yet").
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSADRAIN, not TCSAFLUSH: keys typed before the program started are kept.
    ::tcsetattr(terminalFd_, TCSADRAIN, &raw);
  }
  SignalRelay::armEmergencyRestore(terminalFd_, original_, outputFd_, screenMode_);
  writeAll(seq::kEnterScreenMode, sizeof seq::kEnterScreenMode - 1);
  renderer_.invalidate();
  noticeShown_ = false;
}

void TerminalBackend::leaveScreen() {
  writeAll(seq::kLeaveScreenMode, sizeof seq::kLeaveScreenMode - 1);
  if (terminalFd_ >= 0) ::tcsetattr(terminalFd_, TCSADRAIN, &original_);
  SignalRelay::disarmEmergencyRestore();
}

void TerminalBackend::restore() {
  if (restored_) return;
  restored_ = true;
  if (screenMode_) leaveScreen();
  relay_.release();
}

void TerminalBackend::writeAll(const char* data, std::size_t size) {
  while (size > 0 && !outputBroken_) {
    const ssize_t n = ::write(outputFd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{outputFd_, POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else {
      outputBroken_ = true;  // the terminal is gone (EIO after a hang-up): nothing to show on
    }
  }
}

void TerminalBackend::present(const ScreenBuffer& screen, Moment moment) {
  last_ = screen;
  if (!screenMode_) {
    if (moment == Moment::ReplyStarts || moment == Moment::Stopping) {
      const std::string text = "\f" + screen.text() + "\n";
      writeAll(text.data(), text.size());
    }
    return;
  }
  cursorVisible_ = cursorVisibleAt(moment);
  if (restored_) return;
  draw();
}

void TerminalBackend::draw() {
  if (!fits_) {
    if (!noticeShown_) drawNotice();
    return;
  }
  const std::string bytes = renderer_.frame(last_, cursorVisible_);
  if (!bytes.empty()) writeAll(bytes.data(), bytes.size());
}

void TerminalBackend::drawNotice() {
  const std::string lines[] = {
      "Quorvel needs a window of " + std::to_string(kScreenColumns) + " x " +
          std::to_string(kScreenRows) + ";",
      "this one is " + std::to_string(windowColumns_) + " x " + std::to_string(windowRows_) + ".",
      "Enlarge it to go on, or press Ctrl-C to end.",
  };
  // Hide the cursor, erase everything, then the lines from the top left, each cut to the
  // window's width (autowrap is off anyway) and only as many as the window has rows.
  std::string out = std::string(seq::kHideCursor) + std::string(seq::kHomeAndErase);
  for (int i = 0; i < 3 && i < windowRows_; ++i) {
    out += seq::jump(i + 1, 1);
    out += lines[i].substr(0, static_cast<std::size_t>(windowColumns_));
  }
  writeAll(out.data(), out.size());
  renderer_.invalidate();
  noticeShown_ = true;
}

void TerminalBackend::checkWindow() {
  winsize ws{};
  if (::ioctl(outputFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    windowRows_ = ws.ws_row;
    windowColumns_ = ws.ws_col;
    fits_ = windowRows_ >= kScreenRows && windowColumns_ >= kScreenColumns;
  } else {
    fits_ = true;  // a terminal that does not tell its size is taken to be large enough
  }
  // Whatever the terminal did with its cells while resizing, the next frame is drawn whole.
  renderer_.invalidate();
  noticeShown_ = false;
  draw();
}

void TerminalBackend::suspend() {
  // Ctrl-Z: give the terminal back, stop for real, and take it again on return.
  leaveScreen();
  SignalRelay::stopHere();
  // Raw mode again, made from the modes of the start: those are what the end gives back,
  // whatever the shell did with the terminal meanwhile.
  enterScreen();
  checkWindow();
}

void TerminalBackend::serviceSignals() {
  const SignalRelay::Events events = relay_.drain();
  if (SignalRelay::endingSignal() != 0) throw RunEnd{128 + SignalRelay::endingSignal()};
  if (!screenMode_ || restored_) return;
  if (events.stop) {
    suspend();
    // The SIGCONT that woke us is already dealt with; a resize meanwhile is too.
    relay_.drain();
    if (SignalRelay::endingSignal() != 0) throw RunEnd{128 + SignalRelay::endingSignal()};
    return;
  }
  if (events.resumed) {
    // Continued after a stop that was not ours (SIGSTOP): the modes may have been changed.
    enterScreen();
    checkWindow();
  } else if (events.resized) {
    checkWindow();
  }
}

void TerminalBackend::readInput() {
  unsigned char buffer[4096];
  const ssize_t n = ::read(inputFd_, buffer, sizeof buffer);
  if (n > 0) {
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buffer[i], keys_);
    lastByteMs_ = monotonicMs();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of file, or a terminal that is gone (EIO): no key will ever come again.
    inputEnded_ = true;
    decoder_.finish(keys_);
  }
}

int TerminalBackend::escapeWaitMs() const {
  if (!decoder_.awaitingSequence()) return -1;
  const long long left = lastByteMs_ + KeyDecoder::kEscapeTimeoutMs - monotonicMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

void TerminalBackend::waitForEvents(int timeoutMs) {
  pollfd fds[2] = {{relay_.wakeFd(), POLLIN, 0}, {inputFd_, POLLIN, 0}};
  // Once input has ended its descriptor is always "readable"; it is left out so that nothing
  // spins on it. So is a full queue, until the console has taken keys from it.
  const bool watchInput = !inputEnded_ && keys_.size() < kMaxQueuedKeys;
  const int ready = ::poll(fds, watchInput ? 2 : 1, timeoutMs);
  if (ready > 0 && watchInput && fds[1].revents != 0) readInput();
  if (decoder_.awaitingSequence() && escapeWaitMs() == 0) decoder_.timeout(keys_);
  serviceSignals();
}

Key TerminalBackend::readKey() {
  for (;;) {
    // While the window is too small the keys wait in the queue, to be echoed once the screen
    // can be seen again.
    if (fits_ && !keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    // Once input has ended every call says so at once; the console ends the run (a reply) or
    // takes it as the one key it waits for (the report of an arithmetic error).
    if (inputEnded_ && keys_.empty()) return Key::of(Key::Kind::EndOfInput);
    waitForEvents(escapeWaitMs());
  }
}

void TerminalBackend::idle(int milliseconds) {
  const long long deadline = monotonicMs() + (milliseconds > 0 ? milliseconds : 0);
  do {
    long long wait = deadline - monotonicMs();
    if (wait < 0) wait = 0;
    const int escape = escapeWaitMs();
    if (escape >= 0 && escape < wait) wait = escape;
    waitForEvents(static_cast<int>(wait));
  } while (monotonicMs() < deadline);
}

double TerminalBackend::clockSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second counts as :59
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + second +
         static_cast<double>(now.tv_nsec / 10000000) / 100.0;
}

void TerminalBackend::beep() {
  // On a pipe a BEL would only be a stray control code in the text.
  if (screenMode_ && !restored_) writeAll(seq::kBell.data(), seq::kBell.size());
}

void TerminalBackend::discardTypeahead() {
  if (inputIsTerminal_) ::tcflush(inputFd_, TCIFLUSH);
  keys_.clear();
  decoder_.reset();
}

}  // namespace quorvel
