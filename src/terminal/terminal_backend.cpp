#include "terminal/terminal_backend.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/run_end.h"
#include "terminal/control_sequences.h"
#include "terminal/setup_error.h"

namespace quorvel {

namespace {

// How long the leave sequence may wait for a terminal that has stopped reading: the modes are
// given back in any case, and the run ends.
constexpr int kLeaveWaitMs = 50;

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
    if (const int error = enterScreen(true)) {
      // Whatever part of the modes was taken goes back; the relay's handlers go with it.
      ::tcsetattr(terminalFd_, TCSANOW, &original_);
      throw SetupError("cannot set the terminal's modes", error);
    }
    checkWindow();
  }
  lastByteMs_ = monotonicMs();
}

TerminalBackend::~TerminalBackend() { restore(); }

int TerminalBackend::enterScreen(bool starting) {
  // A run that is ending leaves the terminal as it is.
  if (SignalRelay::endingSignal() != 0) return 0;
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
    // TCSADRAIN, not TCSAFLUSH: keys typed before the program started are kept. A signal
    // interrupts the wait for the output to drain (or the stop of a process in the background
    // that tries to set them); unless it ends the run, the modes are set once more.
    while (::tcsetattr(terminalFd_, TCSADRAIN, &raw) != 0) {
      // At the start a terminal that refuses the modes ends the run before it begins; later
      // (after a stop) the screen goes on in whatever modes the terminal has.
      if (errno != EINTR) {
        if (starting) return errno;
        break;
      }
      if (SignalRelay::endingSignal() != 0) return 0;
    }
  }
  inScreen_ = true;
  SignalRelay::armEmergencyRestore(terminalFd_, original_, outputFd_, screenMode_);
  writeAll(seq::kEnterScreenMode, sizeof seq::kEnterScreenMode - 1);
  renderer_.invalidate();
  noticeShown_ = false;
  return 0;
}

void TerminalBackend::leaveScreen() {
  if (!inScreen_) return;
  inScreen_ = false;
  // Given back from the background (stopped, then killed), the modes must not stop the process.
  const SignalRelay::TtouBlocked noStop;
  // A terminal that has stopped reading gets a short while for the leave sequence; the modes go
  // back at once (TCSANOW: waiting for the output to drain could wait for ever).
  writeAll(seq::kLeaveScreenMode, sizeof seq::kLeaveScreenMode - 1, Wait::Briefly);
  if (terminalFd_ >= 0) ::tcsetattr(terminalFd_, TCSANOW, &original_);
  SignalRelay::disarmEmergencyRestore();
}

void TerminalBackend::restore() {
  if (restored_) return;
  restored_ = true;
  leaveScreen();
  relay_.release();
}

int TerminalBackend::finish(int status, const std::string& afterwards) {
  restore();
  if (!afterwards.empty()) {
    const SignalRelay::TtouBlocked noStop;  // from the background too, the text goes out
    writeAll(afterwards.data(), afterwards.size(), Wait::UntilDone);
  }
  if (const int sig = SignalRelay::endingSignal()) {
    SignalRelay::takeDefaultAction(sig);
    return 128 + sig;  // the signal was ignored at the start
  }
  if (outputError_ != 0) return statusCode(ExitStatus::WriteFailed);
  return status;
}

bool TerminalBackend::writeAll(const char* data, std::size_t size, Wait wait) {
  const long long deadline = monotonicMs() + kLeaveWaitMs;
  while (size > 0) {
    if (outputBroken_) return false;
    if (wait == Wait::UntilDone && SignalRelay::endingSignal() != 0) return false;
    // The output waits in poll together with the self-pipe, and keys go on being read, so that
    // a signal, or a Ctrl-C typed at a terminal that has stopped reading, still gets through.
    pollfd fds[3] = {{outputFd_, POLLOUT, 0}, {relay_.wakeFd(), POLLIN, 0}, {inputFd_, POLLIN, 0}};
    int count = 1;
    int timeoutMs = -1;
    if (wait == Wait::UntilDone) {
      count = readsInput() && !restored_ ? 3 : 2;
    } else {
      const long long left = deadline - monotonicMs();
      if (left <= 0) return false;
      timeoutMs = static_cast<int>(left);
    }
    const int ready = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
    if (ready == 0) return false;
    if (ready < 0) continue;  // EINTR: a signal, looked at above
    if (count > 1 && fds[1].revents != 0) pending_ = pending_ | relay_.drain();
    if (count > 2 && fds[2].revents != 0) readInput();
    if (fds[0].revents == 0) continue;
    const ssize_t n = ::write(outputFd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    } else {
      const int error = n < 0 ? errno : EIO;
      outputBroken_ = true;
      if (SignalRelay::endingSignal() != 0) return false;  // SIGPIPE, SIGXFSZ: the signal says it
      if (screenMode_ && error == EIO) {
        SignalRelay::noteHangUp();  // the terminal is gone
      } else {
        outputError_ = error;
      }
      return false;
    }
  }
  return true;
}

void TerminalBackend::endIfDue() const {
  if (const int sig = SignalRelay::endingSignal()) throw RunEnd{128 + sig};
  if (outputError_ != 0) throw RunEnd{statusCode(ExitStatus::WriteFailed)};
}

void TerminalBackend::present(const ScreenBuffer& screen, Moment moment) {
  last_ = screen;
  if (!screenMode_) {
    if (moment == Moment::ReplyStarts || moment == Moment::Stopping) {
      const std::string_view page = textPage_.build(screen);
      writeAll(page.data(), page.size());
      endIfDue();
    }
    return;
  }
  cursorVisible_ = cursorVisibleAt(moment);
  presented_ = true;
  if (restored_) return;
  draw();
  endIfDue();
}

void TerminalBackend::draw() {
  if (!fits_) {
    if (!noticeShown_) drawNotice();
    return;
  }
  // Before the first screen there is nothing to draw: that frame erases and draws in one.
  if (!presented_) return;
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
  // A signal that came while stopped is acted on before anything touches the terminal: a job
  // killed while stopped (SIGTERM, then SIGCONT) is in the background, and setting the modes
  // from there would stop it again.
  if (SignalRelay::endingSignal() != 0) return;
  // Raw mode again, made from the modes of the start: those are what the end gives back,
  // whatever the shell did with the terminal meanwhile.
  enterScreen();
  checkWindow();
}

void TerminalBackend::serviceSignals() {
  const SignalRelay::Events events = pending_ | relay_.drain();
  pending_ = {};
  endIfDue();
  if (!screenMode_ || restored_) return;
  if (events.stop) {
    suspend();
    // The SIGCONT that woke us is already dealt with; a resize meanwhile is too.
    relay_.drain();
  } else if (events.resumed) {
    // Continued after a stop that was not ours (SIGSTOP): the modes may have been changed.
    enterScreen();
    checkWindow();
  } else if (events.resized) {
    checkWindow();
  }
  endIfDue();
}

std::size_t TerminalBackend::keyRoom() const {
  if (!fits_) return static_cast<std::size_t>(Console::kMaxReply);
  return inputIsTerminal_ ? kMaxTypedAheadKeys : kQueuedScriptKeys;
}

bool TerminalBackend::readsInput() const {
  return !inputEnded_ && (inputIsTerminal_ || keys_.size() < keyRoom());
}

void TerminalBackend::readInput() {
  unsigned char buffer[4096];
  const ssize_t n = ::read(inputFd_, buffer, sizeof buffer);
  if (n > 0) {
    // From a terminal, keys beyond what is kept are read and dropped: reading never stops, so
    // the terminal's input queue never fills up and a Ctrl-C typed after a long paste still
    // arrives. From a pipe or a file all is kept: it is only read while there is room.
    const std::size_t keep = inputIsTerminal_ ? std::max(keyRoom(), keys_.size()) : SIZE_MAX;
    for (ssize_t i = 0; i < n; ++i) {
      const std::size_t before = keys_.size();
      decoder_.feed(buffer[i], keys_);
      if (keys_.size() > keep) {
        keys_.resize(std::max(before, keep));
        if (!droppingKeys_) beepDue_ = true;  // one beep for the whole run
        droppingKeys_ = true;
      } else if (keys_.size() > before) {
        droppingKeys_ = false;
      }
    }
    lastByteMs_ = monotonicMs();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of file, or an error: no key will ever come again.
  inputEnded_ = true;
  decoder_.finish(keys_);
  // On a terminal, that is the terminal going away, whether it says so with EIO or with an end
  // of file once it is hung up; the run then ends as for SIGHUP, whichever comes first. An end
  // of file from a terminal that is still there is Ctrl-D at a cooked keyboard: end of input.
  termios modes{};
  if (inputIsTerminal_ && (n < 0 ? errno == EIO : ::tcgetattr(inputFd_, &modes) != 0)) {
    SignalRelay::noteHangUp();
  }
}

int TerminalBackend::escapeWaitMs() const {
  // While a pipe waits for room its next byte is not late: no timeout runs meanwhile.
  if (!decoder_.awaitingSequence() || !readsInput()) return -1;
  const long long left = lastByteMs_ + KeyDecoder::kEscapeTimeoutMs - monotonicMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

void TerminalBackend::waitForEvents(int timeoutMs) {
  pollfd fds[2] = {{relay_.wakeFd(), POLLIN, 0}, {inputFd_, POLLIN, 0}};
  // Once input has ended its descriptor is always "readable"; it is left out so that nothing
  // spins on it. So is a pipe while the queue is full: it waits until the keys are taken.
  const bool watchInput = readsInput();
  const int ready = ::poll(fds, watchInput ? 2 : 1, timeoutMs);
  if (ready > 0 && watchInput && fds[1].revents != 0) readInput();
  if (!watchInput) lastByteMs_ = monotonicMs();  // the escape's wait starts when reading does
  if (decoder_.awaitingSequence() && escapeWaitMs() == 0) decoder_.timeout(keys_);
  serviceSignals();
  if (beepDue_) {
    beepDue_ = false;
    beep();
  }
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
  if (screenMode_ && !restored_) {
    writeAll(seq::kBell.data(), seq::kBell.size());
    endIfDue();
  }
}

void TerminalBackend::discardTypeahead() {
  if (inputIsTerminal_) ::tcflush(inputFd_, TCIFLUSH);
  keys_.clear();
  decoder_.reset();
}

}  // namespace quorvel
