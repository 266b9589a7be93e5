#pragma once
// What the console needs from the outside world: a place to show the screen, a source of keys,
// a time-of-day clock and a beep. The terminal layer maps it onto a real terminal; the virtual
// backend scripts it for tests. The console logic is the same on both.

#include <cstdint>

#include "console/screen_buffer.h"

namespace quorvel {

struct Key {
  enum class Kind {
    Character,  // `code` holds the code page 437 code of a showable character
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Refused,     // a key the screen cannot show, or one with no meaning here: beep
    EndOfInput,  // no key will ever come again
  };
  Kind kind = Kind::Refused;
  std::uint8_t code = 0;

  static Key character(std::uint8_t c) { return Key{Kind::Character, c}; }
  static Key of(Kind k) { return Key{k, 0}; }
  bool operator==(const Key&) const = default;
};

// Why the console shows the screen.
enum class Moment {
  ReplyStarts,  // a reply is about to be read: the prompt stands on the screen
  Typing,       // waiting for the next key of a reply
  Pausing,      // inside Console::pause
  Stopping,     // Console::stopWithError waits for its one key
  Ending,       // the run is over; the final screen
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Brings what the user sees up to date with `screen` (cells and cursor).
  virtual void present(const ScreenBuffer& screen, Moment moment) = 0;
  // The next key, waiting as long as needed. Keys typed earlier come first, in order.
  virtual Key readKey() = 0;
  // Seconds since midnight, with hundredths (0 to 86399.99).
  virtual double clockSeconds() = 0;
  // Lets about `milliseconds` pass without taking any key from the queue.
  virtual void idle(int milliseconds) = 0;
  virtual void beep() = 0;
  // Drops every key typed so far and not yet read.
  virtual void discardTypeahead() = 0;
  // Whether a pause is waited out. Where nobody watches the screen (text written to a pipe or
  // a file) the pause's screen is presented and the run goes on at once.
  virtual bool waitsOutPauses() const { return true; }
};

}  // namespace quorvel
