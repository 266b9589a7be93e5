#include "terminal/signal_relay.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "terminal/control_sequences.h"
#include "terminal/setup_error.h"

namespace quorvel {

namespace {

// Every signal whose default action ends the process, apart from the crash signals below: the
// loop ends the run, and the signal is then passed on with its default action. The real-time
// signals (which also end a process by default) are added when the handlers are installed.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGPIPE,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
                                  SIGIO,   SIGPWR,    SIGSTKFLT};
constexpr int kScreenSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// Raised by the program's own fault (or sent as if it were): they cannot wait for the loop.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// How long the crash handler waits for a terminal that does not read before it gives up on the
// leave sequence.
constexpr int kEmergencyWriteMs = 50;

// What the signal handlers see. Handlers run at any moment, so this is the one piece of state
// that cannot live in an object; there is one relay per process.
struct SignalShared {
  volatile std::sig_atomic_t wakeWrite = -1;
  volatile std::sig_atomic_t endingSignal = 0;  // the first signal that ends the run
  // The emergency restore of the crash handler: armed while the terminal is in our modes.
  volatile std::sig_atomic_t emergencyArmed = 0;
  int terminalFd = -1;
  int outputFd = -1;
  bool screenMode = false;
  termios original{};
  bool active = false;  // a relay exists
  struct Saved {
    bool installed;
    struct sigaction previous;
  };
  Saved saved[NSIG]{};  // by signal number
};
SignalShared gShared;

void wake(int sig) {
  // The pipe does not block; when it is full the wake-up is already on its way.
  const auto byte = static_cast<unsigned char>(sig);
  if (gShared.wakeWrite >= 0) {
    [[maybe_unused]] const auto written = ::write(gShared.wakeWrite, &byte, 1);
  }
}

extern "C" void onEndingSignal(int sig) {
  const int savedErrno = errno;
  if (gShared.endingSignal == 0) gShared.endingSignal = sig;
  wake(sig);
  errno = savedErrno;
}

extern "C" void onScreenSignal(int sig) {
  const int savedErrno = errno;
  wake(sig);
  errno = savedErrno;
}

extern "C" void onCrash(int sig) {
  // Only async-signal-safe calls: poll, one write of a fixed string and tcsetattr. SIGTTOU is
  // blocked while the handler runs, so that a process in the background is not stopped by
  // giving its modes back. The handler was installed with SA_RESETHAND, so raising the signal
  // again takes the default action (core dump or termination) as soon as the handler returns.
  if (gShared.emergencyArmed) {
    if (gShared.screenMode) {
      pollfd out{gShared.outputFd, POLLOUT, 0};
      if (::poll(&out, 1, kEmergencyWriteMs) > 0) {
        [[maybe_unused]] const auto written =
            ::write(gShared.outputFd, seq::kLeaveScreenMode, sizeof seq::kLeaveScreenMode - 1);
      }
    }
    if (gShared.terminalFd >= 0) ::tcsetattr(gShared.terminalFd, TCSANOW, &gShared.original);
  }
  ::raise(sig);
}

void makeNonBlockingCloseOnExec(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// No SA_RESTART: a read, write or wait that a signal interrupts returns, so that the loop
// looks at the signal at once even while the output is blocked.
// False when the system refuses (errno says why).
bool install(int sig, void (*handler)(int), int flags) {
  auto& slot = gShared.saved[sig];
  slot.installed = false;
  if (::sigaction(sig, nullptr, &slot.previous) != 0) return false;
  // A signal ignored when the program started (nohup, a background job without job
  // control) stays ignored, as with every well-behaved program.
  if (slot.previous.sa_handler == SIG_IGN && sig != SIGCONT) return true;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);
  action.sa_flags = flags;
  if (::sigaction(sig, &action, nullptr) != 0) return false;
  slot.installed = true;
  return true;
}

}  // namespace

SignalRelay::SignalRelay(bool screenMode) {
  if (gShared.active) throw std::logic_error("one signal relay at a time");
  int fds[2];
  if (::pipe(fds) != 0) throw SetupError("cannot create the pipe that relays signals", errno);
  gShared.active = true;
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  makeNonBlockingCloseOnExec(wakeRead_);
  makeNonBlockingCloseOnExec(wakeWrite_);
  gShared.wakeWrite = wakeWrite_;
  gShared.endingSignal = 0;
  gShared.emergencyArmed = 0;

  bool installed = true;
  for (int sig : kEndingSignals) installed = installed && install(sig, onEndingSignal, 0);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installed = installed && install(sig, onEndingSignal, 0);
  if (screenMode) {
    for (int sig : kScreenSignals) installed = installed && install(sig, onScreenSignal, 0);
    for (int sig : kCrashSignals) installed = installed && install(sig, onCrash, SA_RESETHAND);
  }
  if (!installed) {
    // The handlers installed so far are taken back, and the pipe closed: nothing is left.
    const int error = errno;
    release();
    gShared.active = false;
    throw SetupError("cannot install the signal handlers", error);
  }
}

SignalRelay::~SignalRelay() {
  release();
  gShared.active = false;
}

void SignalRelay::release() {
  for (int sig = 1; sig < NSIG; ++sig) {
    auto& slot = gShared.saved[sig];
    if (slot.installed) ::sigaction(sig, &slot.previous, nullptr);
    slot.installed = false;
  }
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

int SignalRelay::endingSignal() { return gShared.endingSignal; }

void SignalRelay::noteHangUp() {
  if (gShared.endingSignal == 0) gShared.endingSignal = SIGHUP;
}

void SignalRelay::takeDefaultAction(int sig) {
  struct sigaction now {};
  if (::sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(sig, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);  // the process ends here
}

SignalRelay::TtouBlocked::TtouBlocked() {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &previous_);
}

SignalRelay::TtouBlocked::~TtouBlocked() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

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
