#include "terminal/signal_relay.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "terminal/control_sequences.h"

namespace quorvel {

namespace {

constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kScreenSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What the signal handlers see. Handlers run at any moment, so this is the one piece of state
// that cannot live in an object; there is one relay per process.
struct SignalShared {
  volatile std::sig_atomic_t wakeWrite = -1;
  volatile std::sig_atomic_t terminatingSignal = 0;  // the first of INT, TERM, HUP, QUIT
  // The emergency restore of the crash handler: armed while the terminal is in our modes.
  volatile std::sig_atomic_t emergencyArmed = 0;
  int terminalFd = -1;
  int outputFd = -1;
  bool screenMode = false;
  termios original{};
  bool active = false;  // a relay exists
  struct Saved {
    int signal;
    bool installed;
    struct sigaction previous;
  };
  Saved saved[sizeof(kTerminatingSignals) / sizeof(int) + sizeof(kScreenSignals) / sizeof(int) +
              sizeof(kCrashSignals) / sizeof(int)]{};
  int savedCount = 0;
};
SignalShared gShared;

extern "C" void onSignal(int sig) {
  const int savedErrno = errno;
  if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT) {
    if (gShared.terminatingSignal == 0) gShared.terminatingSignal = sig;
  }
  // Wakes the poll of the event loop. The pipe does not block; when it is full the wake-up is
  // already on its way.
  const auto byte = static_cast<unsigned char>(sig);
  if (gShared.wakeWrite >= 0) {
    [[maybe_unused]] const auto written = ::write(gShared.wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

extern "C" void onCrash(int sig) {
  // Only async-signal-safe calls: one write of a fixed string and tcsetattr. The handler was
  // installed with SA_RESETHAND, so raising the signal again takes the default action (core
  // dump or termination) as soon as the handler returns.
  if (gShared.emergencyArmed) {
    if (gShared.screenMode) {
      [[maybe_unused]] const auto written =
          ::write(gShared.outputFd, seq::kLeaveScreenMode, sizeof seq::kLeaveScreenMode - 1);
    }
    if (gShared.terminalFd >= 0) ::tcsetattr(gShared.terminalFd, TCSANOW, &gShared.original);
  }
  ::raise(sig);
}

void makeNonBlockingCloseOnExec(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction previous {};
  ::sigaction(sig, nullptr, &previous);
  // A signal ignored when the program started (nohup, a background job without job
  // control) stays ignored, as with every well-behaved program.
  const bool wasIgnored = previous.sa_handler == SIG_IGN;
  auto& slot = gShared.saved[gShared.savedCount++];
  slot.signal = sig;
  slot.installed = false;
  slot.previous = previous;
  if (wasIgnored && sig != SIGCONT) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (::sigaction(sig, &action, nullptr) == 0) slot.installed = true;
}

}  // namespace

SignalRelay::SignalRelay(bool screenMode) {
  if (gShared.active) throw std::logic_error("one signal relay at a time");
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("cannot create the signal pipe");
  gShared.active = true;
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  makeNonBlockingCloseOnExec(wakeRead_);
  makeNonBlockingCloseOnExec(wakeWrite_);
  gShared.wakeWrite = wakeWrite_;
  gShared.terminatingSignal = 0;
  gShared.emergencyArmed = 0;

  gShared.savedCount = 0;
  // SA_RESTART: a write or read that a signal interrupts goes on by itself; poll() returns
  // anyway, and the self-pipe tells why.
  for (int sig : kTerminatingSignals) install(sig, onSignal, SA_RESTART);
  if (screenMode) {
    for (int sig : kScreenSignals) install(sig, onSignal, SA_RESTART);
    for (int sig : kCrashSignals) install(sig, onCrash, SA_RESETHAND);
  }
}

SignalRelay::~SignalRelay() {
  release();
  gShared.active = false;
}

void SignalRelay::release() {
  for (int i = 0; i < gShared.savedCount; ++i) {
    auto& slot = gShared.saved[i];
    if (slot.installed) ::sigaction(slot.signal, &slot.previous, nullptr);
    slot.installed = false;
  }
  gShared.savedCount = 0;
  gShared.wakeWrite = -1;
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
  wakeRead_ = wakeWrite_ = -1;
}

SignalRelay::Events SignalRelay::drain() {
  Events events;
  unsigned char buffer[64];
  ssize_t n;
  while (wakeRead_ >= 0 && (n = ::read(wakeRead_, buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      events.stop = events.stop || buffer[i] == SIGTSTP;
      events.resumed = events.resumed || buffer[i] == SIGCONT;
      events.resized = events.resized || buffer[i] == SIGWINCH;
    }
  }
  return events;
}

int SignalRelay::endingSignal() { return gShared.terminatingSignal; }

void SignalRelay::armEmergencyRestore(int terminalFd, const termios& original, int outputFd,
                                      bool screenMode) {
  gShared.emergencyArmed = 0;
  gShared.terminalFd = terminalFd;
  gShared.original = original;
  gShared.outputFd = outputFd;
  gShared.screenMode = screenMode;
  gShared.emergencyArmed = 1;
}

void SignalRelay::disarmEmergencyRestore() { gShared.emergencyArmed = 0; }

void SignalRelay::stopHere() {
  struct sigaction ours {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(SIGTSTP, &byDefault, &ours);
  ::raise(SIGTSTP);  // the process stops here until SIGCONT
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace quorvel
