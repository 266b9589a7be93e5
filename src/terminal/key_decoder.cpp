#include "terminal/key_decoder.h"

#include "console/cp437.h"

namespace quorvel {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;
// The C1 controls, 0x80 to 0x9F, that start something longer.
constexpr std::uint8_t kC1Csi = 0x9B;
constexpr std::uint8_t kC1Ss3 = 0x8F;
constexpr std::uint8_t kC1St = 0x9C;

// The byte after ESC that opens a string, and the C1 byte that does the same: OSC, DCS, APC,
// PM, SOS.
bool opensString(std::uint8_t afterEscape) {
  return afterEscape == ']' || afterEscape == 'P' || afterEscape == '_' || afterEscape == '^' ||
         afterEscape == 'X';
}
bool isC1StringStart(std::uint8_t b) {
  return b == 0x9D || b == 0x90 || b == 0x9F || b == 0x9E || b == 0x98;
}

bool isC1(char32_t c) { return c >= 0x80 && c <= 0x9F; }
// The first byte of the UTF-8 form of every C1 control.
constexpr std::uint8_t kUtf8C1Lead = 0xC2;

bool isPrintableAscii(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }
bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

const Key kRefused = Key::of(Key::Kind::Refused);

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::deque<Key>& keys) {
  const bool afterCarriageReturn = afterCarriageReturn_;
  afterCarriageReturn_ = false;

  switch (state_) {
    case State::Ground:
      if (byte == '\n' && afterCarriageReturn) return;  // the LF of a CRLF
      ground(byte, keys);
      return;

    case State::Utf8:
      if (!isContinuation(byte)) {
        // The character was cut short; the byte that cut it is decoded on its own.
        keys.push_back(kRefused);
        state_ = State::Ground;
        ground(byte, keys);
        return;
      }
      codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
      if (--continuationBytesLeft_ > 0) return;
      state_ = State::Ground;
      {
        const bool wellFormed = codePoint_ >= smallestCodePoint_ && codePoint_ <= 0x10FFFF &&
                                !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
        if (wellFormed && isC1(codePoint_)) {
          // A terminal that sends 8-bit controls in UTF-8 encodes them as U+0080 to U+009F:
          // they mean what the raw bytes mean.
          c1Control(static_cast<std::uint8_t>(codePoint_), StringEnd::Utf8C1);
          return;
        }
        const auto code = wellFormed ? unicodeToCp437(codePoint_) : std::nullopt;
        keys.push_back(code ? Key::character(*code) : kRefused);
      }
      return;

    case State::Escape:
      if (byte == '[' || byte == 'O') {
        startSequence(byte == 'O');
        return;
      }
      if (opensString(byte)) {
        startString(StringEnd::SevenBit);
        return;
      }
      keys.push_back(kRefused);  // Escape on its own, or Alt with a key
      state_ = State::Ground;
      if (byte == kEsc) {
        state_ = State::Escape;
      } else if (!isPrintableAscii(byte)) {
        ground(byte, keys);  // not part of an Alt chord: a key of its own
      }
      return;

    case State::Sequence:
      sequence(byte, keys);
      return;

    case State::String:
      string(byte, keys);
      return;

    case State::StringEscape:
      state_ = State::Ground;
      if (byte == '\\') return;  // ESC \ : the string terminator (ST)
      // Any other escape cuts the string short and starts afresh.
      state_ = State::Escape;
      feed(byte, keys);
      return;

    case State::MouseReport:
      // Button and position, one byte each, whatever their value.
      if (--mouseBytesLeft_ == 0) state_ = State::Ground;
      return;

    case State::LinuxFunctionKey:
      // ESC [ [ A to ESC [ [ E: function keys, which mean nothing here.
      state_ = State::Ground;
      keys.push_back(kRefused);
      if (!isPrintableAscii(byte)) ground(byte, keys);
      return;
  }
}

void KeyDecoder::ground(std::uint8_t byte, std::deque<Key>& keys) {
  if (byte == '\r') {
    keys.push_back(Key::of(Key::Kind::Enter));
    afterCarriageReturn_ = true;
  } else if (byte == '\n') {
    keys.push_back(Key::of(Key::Kind::Enter));
  } else if (byte == 0x7F || byte == 0x08) {
    keys.push_back(Key::of(Key::Kind::Backspace));
  } else if (byte == kEsc) {
    state_ = State::Escape;
  } else if (byte == 0x00) {
    // NUL (Ctrl-Space, Ctrl-@, padding): dropped without a beep.
  } else if (isC1(byte)) {
    c1Control(byte, StringEnd::EightBit);
  } else if (isPrintableAscii(byte)) {
    keys.push_back(Key::character(byte));
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x1F;
    continuationBytesLeft_ = 1;
    smallestCodePoint_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x0F;
    continuationBytesLeft_ = 2;
    smallestCodePoint_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x07;
    continuationBytesLeft_ = 3;
    smallestCodePoint_ = 0x10000;
  } else {
    // Other control codes (Tab, Ctrl-letters), stray continuation bytes, bytes that never
    // start UTF-8 (C0, F5 to FF).
    keys.push_back(kRefused);
  }
}

void KeyDecoder::c1Control(std::uint8_t control, StringEnd stringEnd) {
  if (control == kC1Csi || control == kC1Ss3) {
    startSequence(control == kC1Ss3);
  } else if (isC1StringStart(control)) {
    startString(stringEnd);
  }
  // The other C1 controls: not keys, dropped without a beep.
}

void KeyDecoder::sequence(std::uint8_t byte, std::deque<Key>& keys) {
  if (!ss3_ && parameterCount_ == 0 && !overlong_ && byte == '[') {
    state_ = State::LinuxFunctionKey;
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {
    // Parameter bytes (digits, ';', private markers) and intermediate bytes.
    if (parameterCount_ < kMaxParameters) {
      parameters_[parameterCount_++] = static_cast<char>(byte);
    } else {
      overlong_ = true;
    }
    return;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::Ground;
    if (!ss3_ && !overlong_ && byte == 'M' && parameterCount_ == 0) {
      // ESC [ M: an X10 mouse report, three bytes to come.
      state_ = State::MouseReport;
      mouseBytesLeft_ = 3;
      return;
    }
    if (!ss3_ && !overlong_ && (byte == 'M' || byte == 'm') && parameterCount_ > 0 &&
        parameters_[0] == '<') {
      return;  // ESC [ < button ; column ; row M (or m): an SGR mouse report
    }
    keys.push_back(overlong_ ? kRefused : finalKey(byte));
    return;
  }
  // A control byte, DEL or a non-ASCII byte cannot be part of a sequence: the sequence is
  // refused and the byte decoded afresh (an Escape starts a new sequence).
  state_ = State::Ground;
  keys.push_back(kRefused);
  ground(byte, keys);
}

void KeyDecoder::string(std::uint8_t byte, std::deque<Key>& keys) {
  const bool afterC2 = stringAfterC2_;
  stringAfterC2_ = byte == kUtf8C1Lead;
  // The C1 ST ends a string begun by a C1 control, in the same form: raw, or as UTF-8 (where
  // a lone 0x9C is only a continuation byte of the string's text).
  const bool c1St = byte == kC1St && (stringEnd_ == StringEnd::EightBit ||
                                      (stringEnd_ == StringEnd::Utf8C1 && afterC2));
  if (byte == kBel || c1St) {
    state_ = State::Ground;
  } else if (byte == kEsc) {
    state_ = State::StringEscape;
  } else if (stringBytes_ <= kMaxStringBytes && ++stringBytes_ > kMaxStringBytes) {
    keys.push_back(kRefused);  // given up: one beep, and the rest is swallowed to its end
  }
}

void KeyDecoder::startSequence(bool ss3) {
  state_ = State::Sequence;
  ss3_ = ss3;
  overlong_ = false;
  parameterCount_ = 0;
}

void KeyDecoder::startString(StringEnd stringEnd) {
  state_ = State::String;
  stringEnd_ = stringEnd;
  stringAfterC2_ = false;
  stringBytes_ = 0;
}

Key KeyDecoder::finalKey(std::uint8_t finalByte) const {
  // Only digits and ';' are ours; the first number names the key, a second one (after ';')
  // is a modifier such as Shift or Ctrl, which changes nothing here.
  int first = -1;  // -1: no number given
  for (int i = 0; i < parameterCount_; ++i) {
    const char c = parameters_[i];
    if (c == ';') break;
    if (c < '0' || c > '9') return kRefused;
    first = (first < 0 ? 0 : first * 10) + (c - '0');
    if (first > 1000) return kRefused;
  }
  for (int i = 0; i < parameterCount_; ++i) {
    const char c = parameters_[i];
    if (c != ';' && (c < '0' || c > '9')) return kRefused;
  }

  if (!ss3_ && finalByte == '~') {
    switch (first) {
      case 1:
      case 7:
        return Key::of(Key::Kind::Home);
      case 4:
      case 8:
        return Key::of(Key::Kind::End);
      case 3:
        return Key::of(Key::Kind::Delete);
      default:
        return kRefused;  // Insert, Page Up/Down, function keys
    }
  }
  if (first > 1) return kRefused;
  switch (finalByte) {
    case 'C':
      return Key::of(Key::Kind::Right);
    case 'D':
      return Key::of(Key::Kind::Left);
    case 'H':
      return Key::of(Key::Kind::Home);
    case 'F':
      return Key::of(Key::Kind::End);
    case 'M':
      // ESC O M is Enter on the numeric keypad in application mode.
      return ss3_ ? Key::of(Key::Kind::Enter) : kRefused;
    default:
      return kRefused;  // Up, Down, F1 to F4 and everything else
  }
}

void KeyDecoder::timeout(std::deque<Key>& keys) {
  if (!awaitingSequence()) return;
  if (!stringGivenUp()) keys.push_back(kRefused);  // a string given up has had its beep
  state_ = State::Ground;
}

bool KeyDecoder::stringGivenUp() const {
  return (state_ == State::String || state_ == State::StringEscape) && stringBytes_ > kMaxStringBytes;
}

void KeyDecoder::finish(std::deque<Key>& keys) {
  if (state_ != State::Ground && !stringGivenUp()) keys.push_back(kRefused);
  state_ = State::Ground;
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  afterCarriageReturn_ = false;
}

}  // namespace quorvel
