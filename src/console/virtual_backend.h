#pragma once
// A backend without a terminal, for tests: keys come from a script, the clock is a fake that
// moves only when the console idles, and every screen the console waited on is kept for
// inspection. When the script is used up, input has ended.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace quorvel {

class VirtualBackend : public ConsoleBackend {
 public:
  // Queues keys: printable characters as themselves (UTF-8, so "≤" is one key), '\n' or '\r'
  // as Enter, '\b' as Backspace. Other keys with pushKey.
  void type(std::string_view utf8);
  void pushKey(Key key) { keys_.push_back(key); }

  // The fake clock, seconds since midnight; idle() advances it and wraps at midnight.
  void setClock(double seconds) { clock_ = seconds; }
  double clock() const { return clock_; }

  // Screens as the console presented them when each reply began (Moment::ReplyStarts),
  // oldest first. Keeping them can be switched off for very long runs.
  const std::vector<ScreenBuffer>& replyScreens() const { return replyScreens_; }
  void keepReplyScreens(bool keep) { keepScreens_ = keep; }
  // The last screen presented for any reason.
  const ScreenBuffer& lastScreen() const { return last_; }
  int beeps() const { return beeps_; }
  long idleMilliseconds() const { return idleMs_; }
  std::size_t pendingKeys() const { return keys_.size(); }

  void present(const ScreenBuffer& screen, Moment moment) override;
  Key readKey() override;
  double clockSeconds() override { return clock_; }
  void idle(int milliseconds) override;
  void beep() override { ++beeps_; }
  void discardTypeahead() override { keys_.clear(); }
  // As a terminal's text mode does: pauses are not waited out.
  void skipPauses() { waitsOutPauses_ = false; }
  bool waitsOutPauses() const override { return waitsOutPauses_; }

 private:
  std::deque<Key> keys_;
  double clock_ = 12 * 3600.0;
  std::vector<ScreenBuffer> replyScreens_;
  bool keepScreens_ = true;
  ScreenBuffer last_;
  int beeps_ = 0;
  long idleMs_ = 0;
  bool waitsOutPauses_ = true;
};

}  // namespace quorvel
