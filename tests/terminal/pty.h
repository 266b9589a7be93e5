#pragma once
// A pseudo-terminal for the tests: the backend gets the terminal side, the test plays the
// user and the screen on the other side.

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace quorvel::testing {

class Pty {
 public:
  explicit Pty(int rows = 25, int columns = 80) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      terminal_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
    resize(rows, columns);
  }
  ~Pty() {
    ::close(terminal_);
    if (master_ >= 0) ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master_ >= 0 && terminal_ >= 0; }
  int terminal() const { return terminal_; }

  void resize(int rows, int columns) const {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // What the user types.
  void type(std::string_view bytes) const {
    [[maybe_unused]] const auto n = ::write(master_, bytes.data(), bytes.size());
  }
  // Everything the program has written since the last call: waits up to firstMs for a byte,
  // then reads until the terminal has been quiet for a short while.
  std::string output(int firstMs = 50) const {
    std::string out;
    int wait = firstMs;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, wait) <= 0) break;
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      wait = 20;
    }
    return out;
  }
  // In a child process that takes the terminal: closes its copy of the other side, which only
  // the test's side holds, as a terminal emulator does.
  void leaveOtherSideToParent() const { ::close(master_); }
  // The terminal goes away, as when its window is closed: the other side is closed.
  void hangUp() {
    ::close(master_);
    master_ = -1;
  }
  termios modes() const {
    termios t{};
    ::tcgetattr(terminal_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

// Types Ctrl-D (a refused key) into the terminal if the test is still waiting for a key after
// a few seconds, so that a key the backend lost makes the test fail instead of hang.
class KeyWatchdog {
 public:
  explicit KeyWatchdog(const Pty& pty)
      : thread_([this, &pty] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; })) {
            for (int i = 0; i < 8; ++i) pty.type("\x04");
          }
        }) {}
  ~KeyWatchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace quorvel::testing
