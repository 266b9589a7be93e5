#pragma once
// Turns the bytes a terminal (or a pipe) delivers into console keys, one byte at a time.
// Printable ASCII and the 18 box and symbol characters (UTF-8) become Character keys with
// their code page 437 code; CR, LF and CRLF become one Enter; DEL and BS become Backspace;
// the escape sequences of the editing keys become Delete, Left, Right, Home and End (the 8-bit
// CSI and SS3 bytes, raw or encoded in UTF-8 as U+009B and U+008F, stand for ESC [ and ESC O).
// What a terminal sends that is not a key is
// swallowed whole, without a key or a beep: strings (OSC, DCS, APC, PM and SOS, ended by BEL
// or ST; one longer than kMaxStringBytes is swallowed whole too, with one beep), mouse
// reports (X10 and SGR) and the other C1
// controls, whether a C1 control comes as its raw byte or as its UTF-8 form (U+0080 to U+009F). Anything else (other characters, other sequences, invalid UTF-8, control bytes)
// becomes Refused, so the console beeps, or is dropped (NUL). Nothing a sequence is made of
// ever becomes text.
//
// The decoder is pure: no I/O, no clock. Whoever feeds it calls timeout() when no byte has
// followed an Escape for a short while, which decides a bare Escape key.

#include <cstdint>
#include <deque>

#include "console/backend.h"

namespace quorvel {

class KeyDecoder {
 public:
  // How long a lone Escape waits for the rest of a sequence before it counts as a key.
  static constexpr int kEscapeTimeoutMs = 100;
  // A string longer than this is given up with one beep (Refused) at that byte; the rest of
  // it, to its end (BEL, ST, another escape, or a timeout), is swallowed with no other key.
  static constexpr int kMaxStringBytes = 4096;

  // Decodes one byte; appends zero, one or two keys to `keys` (two when a broken sequence is
  // refused and the byte that broke it starts something new).
  void feed(std::uint8_t byte, std::deque<Key>& keys);
  // True while an Escape or an unfinished escape sequence waits for more bytes.
  bool awaitingSequence() const { return state_ != State::Ground && state_ != State::Utf8; }
  // True when no key is half decoded: the next byte starts afresh.
  bool atKeyBoundary() const { return state_ == State::Ground; }
  // No byte came within kEscapeTimeoutMs: what is pending is refused.
  void timeout(std::deque<Key>& keys);
  // Input has ended: a pending Escape, sequence or UTF-8 character is refused.
  void finish(std::deque<Key>& keys);
  // Forgets anything pending (typed-ahead keys are being discarded).
  void reset();

 private:
  enum class State {
    Ground,
    Utf8,              // inside a multi-byte UTF-8 character
    Escape,            // after ESC
    Sequence,          // after ESC [ (CSI) or ESC O (SS3), collecting parameters
    LinuxFunctionKey,  // after ESC [ [ : one more byte (the Linux console's F1 to F5)
    String,            // inside an OSC, DCS, APC, PM or SOS string
    StringEscape,      // after an ESC inside a string: ST if a backslash follows
    MouseReport,       // after ESC [ M : the three bytes of an X10 mouse report
  };
  static constexpr int kMaxParameters = 16;  // longer parameter strings are not keys of ours

  void ground(std::uint8_t byte, std::deque<Key>& keys);
  void sequence(std::uint8_t byte, std::deque<Key>& keys);
  void string(std::uint8_t byte, std::deque<Key>& keys);
  void startSequence(bool ss3);
  // What, besides BEL and ESC \, ends a string: nothing (begun by ESC), the C1 ST as a raw
  // byte (begun by a raw C1 byte) or as UTF-8 (begun by a C1 control in UTF-8).
  enum class StringEnd { SevenBit, EightBit, Utf8C1 };
  void c1Control(std::uint8_t control, StringEnd stringEnd);
  void startString(StringEnd stringEnd);
  bool stringGivenUp() const;  // inside a string past kMaxStringBytes, its beep given
  Key finalKey(std::uint8_t finalByte) const;

  State state_ = State::Ground;
  bool afterCarriageReturn_ = false;  // an LF right after a CR belongs to the same Enter
  // UTF-8
  char32_t codePoint_ = 0;
  int continuationBytesLeft_ = 0;
  char32_t smallestCodePoint_ = 0;  // for the byte count; smaller means an overlong form
  // Escape sequences
  bool ss3_ = false;
  bool overlong_ = false;  // the parameters ran past kMaxParameters
  int parameterCount_ = 0;
  char parameters_[kMaxParameters] = {};
  // Strings and mouse reports
  StringEnd stringEnd_ = StringEnd::SevenBit;
  bool stringAfterC2_ = false;  // the string's last byte opened a UTF-8 C1 control
  int stringBytes_ = 0;
  int mouseBytesLeft_ = 0;
};

}  // namespace quorvel
