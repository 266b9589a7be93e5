// The backend on a pseudo-terminal and on pipes: modes, keys, signals, window size, text mode.

#include "terminal/terminal_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>

#include "console/run_end.h"
#include "terminal/key_printer.h"
#include "terminal/pty.h"
#include "terminal/control_sequences.h"
#include "terminal/sample_screen.h"
#include "terminal/vt_model.h"

namespace quorvel {
namespace {

using K = Key::Kind;
using testing::menuScreen;
using testing::Pty;

constexpr std::string_view kLeave = seq::kLeaveScreenMode;

long long elapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               since)
      .count();
}

double processorSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    if (::pipe(fds) == 0) read = fds[0], write = fds[1];
  }
  ~Pipe() {
    closeWrite();
    ::close(read);
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  void put(std::string_view bytes) const {
    [[maybe_unused]] const auto n = ::write(write, bytes.data(), bytes.size());
  }
  std::string drain() const {
    std::string out;
    pollfd p{read, POLLIN, 0};
    char buffer[8192];
    while (::poll(&p, 1, 20) > 0) {
      const ssize_t n = ::read(read, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }
};

TEST(TerminalBackend, RawModeKeepsSignalsAndEverythingIsGivenBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = pty.modes();
  struct sigaction intBefore {};
  ::sigaction(SIGINT, nullptr, &intBefore);

  testing::VtModel vt(25, 80);
  {
    TerminalBackend backend(pty.terminal(), pty.terminal());
    EXPECT_TRUE(backend.drawsScreen());
    const termios raw = pty.modes();
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_FALSE(raw.c_lflag & ECHO);
    EXPECT_FALSE(raw.c_lflag & IEXTEN);
    EXPECT_TRUE(raw.c_lflag & ISIG);
    EXPECT_FALSE(raw.c_iflag & IXON);
    EXPECT_FALSE(raw.c_iflag & ICRNL);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    struct sigaction intNow {};
    ::sigaction(SIGINT, nullptr, &intNow);
    EXPECT_NE(intNow.sa_handler, intBefore.sa_handler);

    backend.present(menuScreen(), Moment::ReplyStarts);
    vt.apply(pty.output());
    EXPECT_TRUE(vt.alternate());
    EXPECT_FALSE(vt.autowrap());
    EXPECT_EQ(vt.rowText(17).substr(19, 34), "Enter filter type desired (0-5) ? ");
    backend.restore();
    backend.restore();  // twice is harmless
  }
  const std::string tail = pty.output();
  EXPECT_EQ(tail, kLeave) << "given back once, nothing after";
  vt.apply(tail);
  EXPECT_FALSE(vt.alternate());
  EXPECT_TRUE(vt.autowrap());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
  EXPECT_TRUE(sameModes(pty.modes(), before));
  struct sigaction intAfter {};
  ::sigaction(SIGINT, nullptr, &intAfter);
  EXPECT_EQ(intAfter.sa_handler, intBefore.sa_handler);
}

// The backend on a fresh 80 x 25 terminal, with a watchdog for keys that never come.
class TerminalOnPty : public ::testing::Test {
 protected:
  Pty pty;
  TerminalBackend backend{pty.terminal(), pty.terminal()};
  testing::KeyWatchdog watchdog{pty};
};

TEST(TerminalBackend, KeysTypedBeforeTheStartAreKept) {
  Pty pty;
  pty.type("12\r3");  // a whole line and a half one, while the terminal is still cooked
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the terminal takes them in
  TerminalBackend backend(pty.terminal(), pty.terminal());
  testing::KeyWatchdog watchdog(pty);
  EXPECT_EQ(backend.readKey(), Key::character('1'));
  EXPECT_EQ(backend.readKey(), Key::character('2'));
  EXPECT_EQ(backend.readKey(), Key::of(K::Enter));
  EXPECT_EQ(backend.readKey(), Key::character('3'));
}

TEST_F(TerminalOnPty, EchoOfOneKeyIsOneByteAndAnUnchangedScreenWritesNothing) {
  ScreenBuffer s = menuScreen();
  backend.present(s, Moment::ReplyStarts);
  pty.output();

  pty.type("5\x1b[D");
  EXPECT_EQ(backend.readKey(), Key::character('5'));
  testing::put(s, 17, 54, "5");
  testing::cursorAt(s, 17, 55);
  backend.present(s, Moment::Typing);
  EXPECT_EQ(pty.output(), "5");
  backend.present(s, Moment::Typing);
  EXPECT_EQ(pty.output(10), "");
  EXPECT_EQ(backend.readKey(), Key::of(K::Left)) << "a sequence is one key, not text";
  backend.beep();
  EXPECT_EQ(pty.output(), "\a");
}

TEST(TerminalBackend, FirstScreenIsOneFrameAfterTheModes) {
  Pty pty;
  TerminalBackend backend(pty.terminal(), pty.terminal());
  EXPECT_EQ(pty.output(), std::string(seq::kEnterScreenMode)) << "no frame before the first screen";
  backend.present(menuScreen(), Moment::ReplyStarts);
  ScreenRenderer fresh;
  EXPECT_EQ(pty.output(), fresh.frame(menuScreen(), true)) << "erase and screen in one frame";
  EXPECT_TRUE(backend.waitsOutPauses()) << "the opening pause is skipped on a terminal";
}

TEST_F(TerminalOnPty, BareEscapeIsRefusedAfterAShortWait) {
  pty.type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(backend.readKey(), Key::of(K::Refused));
  EXPECT_GE(elapsedMs(start), KeyDecoder::kEscapeTimeoutMs - 10);
  EXPECT_LT(elapsedMs(start), 1000);
  pty.type("x");
  EXPECT_EQ(backend.readKey(), Key::character('x'));
}

TEST_F(TerminalOnPty, IdleLetsTimePassAndKeepsTheKeys) {
  pty.type("5");
  const auto start = std::chrono::steady_clock::now();
  backend.idle(60);
  EXPECT_GE(elapsedMs(start), 59);
  pty.type("6");
  backend.idle(10);
  EXPECT_EQ(backend.readKey(), Key::character('5'));
  EXPECT_EQ(backend.readKey(), Key::character('6'));
}

TEST_F(TerminalOnPty, DiscardingTypeaheadDropsQueuedAndUnreadKeys) {
  pty.type("abc");
  backend.idle(30);  // read into the queue
  pty.type("def");   // still in the terminal
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  backend.discardTypeahead();
  pty.type("x");
  EXPECT_EQ(backend.readKey(), Key::character('x'));
}

// 12,000 keys written into the terminal at once, while every key read draws a changed screen
// (far slower than the keys come): every one of them comes back, in order.
TEST(TerminalBackend, KeysWrittenFasterThanScreensAreDrawnAreAllKept) {
  Pty pty;
  TerminalBackend backend(pty.terminal(), pty.terminal());
  std::string keys;
  for (int i = 0; i < 12000; ++i) keys += static_cast<char>('a' + i % 26);
  std::atomic<bool> done{false};
  std::thread screen([&] {  // the terminal's screen: takes in whatever is drawn
    const auto start = std::chrono::steady_clock::now();
    bool nudged = false;
    while (!done) {
      pty.output(5);
      // A key lost leaves the test waiting for it: a refused key then ends the wait.
      if (!nudged && elapsedMs(start) > 20000) nudged = true, pty.type("\x04");
    }
  });
  std::thread user([&] { pty.type(keys); });
  ScreenBuffer s = menuScreen();
  backend.present(s, Moment::ReplyStarts);
  std::size_t matched = 0;
  while (matched < keys.size() && backend.readKey() == Key::character(static_cast<std::uint8_t>(keys[matched]))) {
    testing::put(s, 1 + static_cast<int>(matched / 80 % 25), 1 + static_cast<int>(matched % 80), keys.substr(matched, 1));
    backend.present(s, Moment::Typing);
    ++matched;
  }
  user.join();
  done = true;
  screen.join();
  EXPECT_EQ(matched, keys.size());
}

// A paste far longer than any dialogue needs: the terminal is read on, the first
// kMaxTypedAheadKeys keys are kept in order, the run beyond them is dropped with one beep, and
// a key typed once the queue has drained is kept again.
TEST(TerminalBackend, KeysBeyondTheTypedAheadLimitAreDroppedWithOneBeep) {
  const std::size_t limit = TerminalBackend::kMaxTypedAheadKeys;
  ASSERT_GE(limit, 1000000u);
  Pty pty;
  TerminalBackend backend(pty.terminal(), pty.terminal());
  pty.output();  // the modes
  std::atomic<bool> typed{false};
  std::thread user([&] {
    const std::string keys(4096, 'x');
    for (std::size_t sent = 0; sent < limit + 3000; sent += keys.size()) pty.type(keys);
    typed = true;
  });
  while (!typed) backend.idle(5);
  user.join();
  backend.idle(30);
  EXPECT_EQ(pty.output(), "\a") << "one beep for the run of dropped keys";

  std::size_t kept = 0;
  while (kept < limit && backend.readKey() == Key::character('x')) ++kept;
  EXPECT_EQ(kept, limit);
  testing::KeyWatchdog watchdog(pty);
  pty.type("y");
  EXPECT_EQ(backend.readKey(), Key::character('y')) << "the keys past the limit are gone";
  EXPECT_EQ(pty.output(10), "");
}

TEST(TerminalBackend, EndOfInputIsReportedAtOnceEveryTimeWithoutSpinning) {
  Pipe in;
  Pipe out;
  TerminalBackend backend(in.read, out.write);
  EXPECT_FALSE(backend.drawsScreen());
  in.put("7\n\x1b");
  in.closeWrite();
  EXPECT_EQ(backend.readKey(), Key::character('7'));
  EXPECT_EQ(backend.readKey(), Key::of(K::Enter));
  EXPECT_EQ(backend.readKey(), Key::of(K::Refused)) << "the Escape cut short by the end";
  EXPECT_EQ(backend.readKey(), Key::of(K::EndOfInput));
  EXPECT_EQ(backend.readKey(), Key::of(K::EndOfInput));

  const double cpuBefore = processorSeconds();
  const auto start = std::chrono::steady_clock::now();
  backend.idle(300);
  EXPECT_GE(elapsedMs(start), 299);
  EXPECT_LT(processorSeconds() - cpuBefore, 0.05) << "idle must sleep, not poll a closed input";
}

TEST(TerminalBackend, TextModeWritesTheScreenWhenAReplyIsAwaited) {
  Pipe in;
  Pipe out;
  TerminalBackend backend(in.read, out.write);
  const ScreenBuffer s = menuScreen();
  const std::string page = std::string("\f") + s.text() + "\n";  // g++ 12 -O3: "\f" + ... warns falsely

  backend.present(s, Moment::Pausing);
  EXPECT_EQ(out.drain(), "");
  EXPECT_FALSE(backend.waitsOutPauses()) << "a script pays the pause";
  backend.present(s, Moment::ReplyStarts);
  backend.present(s, Moment::Typing);
  backend.beep();
  backend.present(s, Moment::Stopping);
  backend.present(s, Moment::Ending);
  const std::string text = out.drain();
  EXPECT_EQ(text, page + page);
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 25);
  EXPECT_EQ(text.find_first_of("\x1b\a"), std::string::npos);
  EXPECT_NE(page.find("\n                   Enter filter type desired (0-5) ?\n"), std::string::npos)
      << "trailing blanks trimmed";
}

TEST(TerminalBackend, TerminatingSignalsEndTheRunWith128PlusTheSignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    Pty pty;
    TerminalBackend backend(pty.terminal(), pty.terminal());
    pty.type("1");
    ::raise(sig);
    try {
      (void)backend.readKey();
      ADD_FAILURE() << "no end after signal " << sig;
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.status, 128 + sig);
    }
  }

  // A signal that comes while readKey waits wakes it up; idle ends the same way.
  for (bool idling : {false, true}) {
    Pty pty;
    TerminalBackend backend(pty.terminal(), pty.terminal());
    std::thread sender([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::kill(::getpid(), SIGHUP);
    });
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    try {
      if (idling) {
        backend.idle(10000);
      } else {
        (void)backend.readKey();
      }
    } catch (const RunEnd& end) {
      status = end.status;
    }
    sender.join();
    EXPECT_EQ(status, 128 + SIGHUP);
    EXPECT_LT(elapsedMs(start), 5000);
  }
}

TEST(TerminalBackend, SmallWindowShowsANoticeAndKeysWaitUntilItIsLargeEnough) {
  Pty pty(20, 60);
  TerminalBackend backend(pty.terminal(), pty.terminal());
  testing::VtModel vt(20, 60);
  vt.apply(pty.output());
  EXPECT_NE(vt.rowText(1).find("80 x 25"), std::string::npos) << vt.rowText(1);
  EXPECT_NE(vt.rowText(2).find("60 x 20"), std::string::npos) << vt.rowText(2);

  ScreenBuffer s = menuScreen();
  backend.present(s, Moment::ReplyStarts);
  EXPECT_EQ(pty.output(10), "") << "nothing of the screen on a window too small";

  testing::KeyWatchdog watchdog(pty);
  pty.type("7");
  std::thread user([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pty.resize(30, 100);
    ::kill(::getpid(), SIGWINCH);
  });
  const auto start = std::chrono::steady_clock::now();
  const Key key = backend.readKey();
  user.join();
  EXPECT_EQ(key, Key::character('7')) << "the key waited, it was not lost";
  EXPECT_GE(elapsedMs(start), 140);

  vt.resize(30, 100);
  vt.apply(pty.output());
  for (int r = 1; r <= 30; ++r) {
    // Row text is UTF-8: the screen's part is as many bytes as the screen row has.
    const std::size_t inside = r <= 25 ? s.rowText(r).size() : 0;
    if (r <= 25) {
      EXPECT_EQ(vt.rowText(r).substr(0, inside), s.rowText(r)) << "row " << r;
    }
    EXPECT_EQ(vt.rowText(r).substr(inside).find_first_not_of(' '), std::string::npos)
        << "nothing outside the screen, row " << r;
  }
  EXPECT_EQ(vt.cursorRow(), 17);
  EXPECT_EQ(vt.cursorColumn(), 54);
  EXPECT_TRUE(vt.cursorVisible());
}

TEST(TerminalBackend, ClockIsTheTimeOfDayInHundredths) {
  Pipe in;
  Pipe out;
  TerminalBackend backend(in.read, out.write);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const double expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  const double clock = backend.clockSeconds();
  EXPECT_GE(clock, 0.0);
  EXPECT_LT(clock, 86400.0);
  const double gap = std::abs(clock - expected);
  EXPECT_TRUE(gap < 2.0 || gap > 86398.0) << clock << " vs " << expected;
  EXPECT_NEAR(clock * 100, std::round(clock * 100), 1e-6);
}

// A child process takes the terminal; the parent watches it from the other side.
class ChildOnTerminal {
 public:
  // With `controlling`, the terminal is the child's controlling terminal (in a session of its
  // own), so that the terminal's going away sends it SIGHUP.
  ChildOnTerminal(const Pty& pty, void (*body)(TerminalBackend&), bool controlling = false) {
    pid_ = ::fork();
    if (pid_ == 0) {
      pty.leaveOtherSideToParent();
      // Default dispositions and no blocked signal, as for a program a shell starts, whatever
      // the test runner inherited.
      for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
      }
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (controlling) {
        ::setsid();
        ::ioctl(pty.terminal(), TIOCSCTTY, 0);
      } else {
        ::setpgid(0, 0);  // a group of its own, so that a stop signal stops it
      }
      rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      TerminalBackend backend(pty.terminal(), pty.terminal());
      body(backend);
      ::_exit(0);
    }
  }
  // Waits up to 5 seconds for the child to stop or end; returns the waitpid status.
  int wait(bool forStop) {
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG | (forStop ? WUNTRACED : 0)) == pid_) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

TEST(TerminalBackend, CrashSignalGivesTheTerminalBackBeforeTheDefaultAction) {
  for (int sig : {SIGABRT, SIGILL}) {
    Pty pty;
    const termios before = pty.modes();
    static int crashSignal;
    crashSignal = sig;
    ChildOnTerminal child(pty, [](TerminalBackend& backend) {
      backend.present(menuScreen(), Moment::ReplyStarts);
      ::raise(crashSignal);
    });
    const int status = child.wait(false);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    const std::string out = pty.output();
    EXPECT_EQ(out.substr(out.size() - kLeave.size()), kLeave);
    EXPECT_TRUE(sameModes(pty.modes(), before));
  }
}

TEST(TerminalBackend, StopGivesTheTerminalBackAndContinueRepaintsTheScreen) {
  Pty pty;
  const termios before = pty.modes();
  ChildOnTerminal child(pty, [](TerminalBackend& backend) {
    backend.present(menuScreen(), Moment::ReplyStarts);
    ::raise(SIGTSTP);
    const Key key = backend.readKey();  // stops inside, goes on after SIGCONT
    ::_exit(key == Key::character('q') ? 42 : 1);
  });
  const int stopped = child.wait(true);
  ASSERT_TRUE(WIFSTOPPED(stopped)) << stopped;
  testing::VtModel vt(25, 80);
  vt.apply(pty.output());
  EXPECT_FALSE(vt.alternate());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_TRUE(sameModes(pty.modes(), before)) << "cooked while stopped";

  pty.type("q");
  ::kill(child.pid(), SIGCONT);
  const int ended = child.wait(false);
  ASSERT_TRUE(WIFEXITED(ended)) << ended;
  EXPECT_EQ(WEXITSTATUS(ended), 42) << "the key typed while stopped was read";
  vt.apply(pty.output());
  EXPECT_TRUE(vt.alternate());
  EXPECT_EQ(vt.rowText(17).substr(19, 34), "Enter filter type desired (0-5) ? ") << "repainted";
}

// The child's run as the program's main has it: the dialogue until the run ends, then the end
// of the run, which passes on a signal that ended it.
void runUntilTheEnd(TerminalBackend& backend) {
  try {
    backend.present(menuScreen(), Moment::ReplyStarts);
    for (;;) (void)backend.readKey();
  } catch (const RunEnd& end) {
    ::_exit(backend.finish(end.status));
  }
}

// Reads what the child writes until the main menu's prompt has come (the child is at the
// prompt, its handlers installed), up to 5 seconds.
std::string outputUpToThePrompt(const Pty& pty) {
  std::string out;
  for (int i = 0; i < 50 && out.find("Enter filter type desired") == std::string::npos; ++i) {
    out += pty.output(100);
  }
  return out;
}

TEST(TerminalBackend, EverySignalThatEndsTheRunGivesTheTerminalBackThenKillsByItself) {
  for (int sig : {SIGUSR1, SIGALRM, SIGTERM, SIGQUIT, SIGRTMIN + 1}) {
    SCOPED_TRACE(::strsignal(sig));
    Pty pty;
    const termios before = pty.modes();
    ChildOnTerminal child(pty, runUntilTheEnd);
    testing::VtModel vt(25, 80);
    vt.apply(outputUpToThePrompt(pty));
    ASSERT_TRUE(vt.alternate());
    ::kill(child.pid(), sig);
    const int status = child.wait(false);
    ASSERT_TRUE(WIFSIGNALED(status)) << "not killed by the signal: " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    vt.apply(pty.output());
    EXPECT_FALSE(vt.alternate());
    EXPECT_TRUE(vt.autowrap());
    EXPECT_TRUE(vt.cursorVisible());
    EXPECT_TRUE(sameModes(pty.modes(), before));
  }
}

// The terminal stops reading, so the screen's writes block: a signal still ends the run at
// once, and the modes are given back even though the screen cannot be.
TEST(TerminalBackend, SignalEndsTheRunWhileTheOutputIsBlocked) {
  for (int sig : {SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(::strsignal(sig));
    Pty pty;
    const termios before = pty.modes();
    ChildOnTerminal child(pty, [](TerminalBackend& backend) {
      ScreenBuffer a = menuScreen();
      ScreenBuffer b = a;
      for (int r = 2; r <= 22; ++r) testing::put(b, r, 2, std::string(77, '#'));
      try {
        for (;;) {
          backend.present(a, Moment::Pausing);
          backend.present(b, Moment::Pausing);
        }
      } catch (const RunEnd& end) {
        ::_exit(backend.finish(end.status));
      }
    });
    // Nobody reads: the terminal's buffer fills within a moment, and the child's write blocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid(), &status, WNOHANG), 0) << "the child should still be writing";
    const auto start = std::chrono::steady_clock::now();
    ::kill(child.pid(), sig);
    for (int i = 0; i < 300 && ::waitpid(child.pid(), &status, WNOHANG) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const long long took = elapsedMs(start);
    if (took >= 1500) status = child.wait(false);  // reads nothing still: kills it after 5 s
    EXPECT_LT(took, 1500) << "the signal waited for the output";
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(sameModes(pty.modes(), before));
  }
}

// Closing the terminal at a prompt: whichever the child sees first (EIO or an end of file on
// its reads, or SIGHUP when it is the controlling terminal), it dies by SIGHUP (status 129).
TEST(TerminalBackend, TerminalThatGoesAwayEndsTheRunBySighupEveryTime) {
  for (int run = 0; run < 20; ++run) {
    const bool controlling = run % 2 == 0;
    SCOPED_TRACE(std::string(controlling ? "controlling" : "not controlling") + " terminal, run " +
                 std::to_string(run));
    Pty pty;
    ChildOnTerminal child(pty, runUntilTheEnd, controlling);
    ASSERT_NE(outputUpToThePrompt(pty).find("Enter filter type desired"), std::string::npos);
    pty.hangUp();
    const int status = child.wait(false);
    ASSERT_TRUE(WIFSIGNALED(status)) << (WIFEXITED(status) ? "exit status " : "status ")
                                     << (WIFEXITED(status) ? WEXITSTATUS(status) : status);
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
  }
}

}  // namespace
}  // namespace quorvel
