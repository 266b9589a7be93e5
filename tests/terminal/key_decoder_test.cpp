// The key decoder, fed one byte at a time as the terminal delivers them.

#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "terminal/key_printer.h"

namespace quorvel {

namespace {

using K = Key::Kind;

Key ch(std::uint8_t code) { return Key::character(code); }
Key of(K kind) { return Key::of(kind); }

std::vector<Key> decode(std::string_view bytes, KeyDecoder& decoder) {
  std::deque<Key> keys;
  for (char b : bytes) decoder.feed(static_cast<std::uint8_t>(b), keys);
  return {keys.begin(), keys.end()};
}

std::vector<Key> decode(std::string_view bytes) {
  KeyDecoder decoder;
  return decode(bytes, decoder);
}

bool showable(std::uint8_t code) { return unicodeToCp437(cp437ToUnicode(code)) == code; }

struct Case {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoder, TableOfByteStrings) {
  const Key refused = of(K::Refused);
  const Case cases[] = {
      {"printable ASCII", "a5 ~", {ch('a'), ch('5'), ch(' '), ch('~')}},
      {"backslash", "\\", {ch(92)}},
      {"box character", "\xe2\x94\x82", {ch(179)}},
      {"less-or-equal", "\xe2\x89\xa4", {ch(243)}},
      {"letter outside the set", "\xc3\xa9", {refused}},
      {"symbol outside the set", "\xe2\x82\xac", {refused}},
      {"four-byte character", "\xf0\x9f\x98\x80", {refused}},
      {"CR", "\r", {of(K::Enter)}},
      {"LF", "\n", {of(K::Enter)}},
      {"CRLF is one Enter", "\r\n", {of(K::Enter)}},
      {"CR CR", "\r\r", {of(K::Enter), of(K::Enter)}},
      {"LF CR", "\n\r", {of(K::Enter), of(K::Enter)}},
      {"CRLF LF", "\r\n\n", {of(K::Enter), of(K::Enter)}},
      {"CR, key, LF", "\rx\n", {of(K::Enter), ch('x'), of(K::Enter)}},
      {"DEL and BS", "\x7f\x08", {of(K::Backspace), of(K::Backspace)}},
      {"Delete", "\x1b[3~", {of(K::Delete)}},
      {"Left", "\x1b[D", {of(K::Left)}},
      {"Right", "\x1b[C", {of(K::Right)}},
      {"Home", "\x1b[H", {of(K::Home)}},
      {"End", "\x1b[F", {of(K::End)}},
      {"Home (1~)", "\x1b[1~", {of(K::Home)}},
      {"End (4~)", "\x1b[4~", {of(K::End)}},
      {"Home (7~)", "\x1b[7~", {of(K::Home)}},
      {"End (8~)", "\x1b[8~", {of(K::End)}},
      {"Home (SS3)", "\x1bOH", {of(K::Home)}},
      {"End (SS3)", "\x1bOF", {of(K::End)}},
      {"Left and Right (SS3)", "\x1bOD\x1bOC", {of(K::Left), of(K::Right)}},
      {"keypad Enter (SS3)", "\x1bOM", {of(K::Enter)}},
      {"Ctrl-Left is Left", "\x1b[1;5D", {of(K::Left)}},
      {"Shift-Delete is Delete", "\x1b[3;2~", {of(K::Delete)}},
      {"Up, Down", "\x1b[A\x1b[B", {refused, refused}},
      {"Insert, Page Up, F5", "\x1b[2~\x1b[5~\x1b[15~", {refused, refused, refused}},
      {"F1 (SS3)", "\x1bOP", {refused}},
      {"Linux console F1", "\x1b[[A", {refused}},
      {"not a key: cursor report", "\x1b[12;40R", {refused}},
      {"private parameters", "\x1b[?1;2c", {refused}},
      {"SGR mouse report with a letter other than M or m", "\x1b[<0;1;1X", {refused}},
      {"Left with a count", "\x1b[2D", {refused}},
      {"overlong parameters", "\x1b[" + std::string(40, '1') + "~", {refused}},
      {"Alt chord", "\x1b" "a", {refused}},
      {"Escape, then Left", "\x1b\x1b[D", {refused, of(K::Left)}},
      {"Alt-Enter", "\x1b\r", {refused, of(K::Enter)}},
      {"sequence cut by Enter", "\x1b[3\r", {refused, of(K::Enter)}},
      {"sequence cut by a new one", "\x1b[3\x1b[C", {refused, of(K::Right)}},
      {"sequence cut by UTF-8", "\x1b[\xe2\x94\x82", {refused, ch(179)}},
      {"NUL is dropped", std::string("\0a\0", 3), {ch('a')}},
      {"Tab and Ctrl keys", "\t\x01\x04\x1a", {refused, refused, refused, refused}},
      {"stray continuation byte", "\xa0", {refused}},
      {"8-bit CSI Left", "\x9b" "D", {of(K::Left)}},
      {"8-bit CSI Delete", "\x9b" "3~", {of(K::Delete)}},
      {"8-bit SS3 Home", "\x8f" "H", {of(K::Home)}},
      {"8-bit CSI Insert", "\x9b" "2~", {refused}},
      {"UTF-8 CSI Left", "\xc2\x9b" "D", {of(K::Left)}},
      {"UTF-8 CSI Delete", "\xc2\x9b" "3~", {of(K::Delete)}},
      {"UTF-8 CSI Up", "\xc2\x9b" "A", {refused}},
      {"UTF-8 SS3 Home", "\xc2\x8f" "H", {of(K::Home)}},
      {"UTF-8 CSI between digits", "1\xc2\x9b" "A2", {ch('1'), refused, ch('2')}},
      {"never a lead byte", "\xc0\xff\xf5", {refused, refused, refused}},
      {"overlong slash", "\xe0\x80\xaf", {refused}},
      {"surrogate", "\xed\xa0\x80", {refused}},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", {refused}},
      {"character cut by ASCII", "\xe2\x94" "a", {refused, ch('a')}},
      {"character cut by Escape", "\xe2\x94\x1b[D", {refused, of(K::Left)}},
      {"character cut by CR LF", "\xe2\r\n", {refused, of(K::Enter)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
  }
}

// What a terminal sends that is not a key goes without a trace: no key, no beep, and the byte
// after it is decoded afresh (here an x, which must come out as text, and only it).
TEST(KeyDecoder, StringsMouseReportsAndC1ControlsAreSwallowedWhole) {
  const std::string longTitle = "\x1b]2;" + std::string(KeyDecoder::kMaxStringBytes - 2, 'T');
  const Case cases[] = {
      {"OSC ended by BEL", "\x1b]5\a", {}},
      {"OSC ended by ST", "\x1b]0;title\x1b\\", {}},
      {"OSC colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\", {}},
      {"OSC with UTF-8 and C1-like bytes", "\x1b]2;\xe2\x84\x9c\x9c\x07", {}},
      {"DCS", "\x1bP1$r0m\x1b\\", {}},
      {"APC", "\x1b_Gi=1;OK\x1b\\", {}},
      {"PM", "\x1b^private\x1b\\", {}},
      {"SOS", "\x1bXstart of string\x07", {}},
      {"8-bit OSC ended by 8-bit ST", "\x9d" "0;t\x9c", {}},
      {"8-bit DCS ended by ESC backslash", "\x90" "1$r\x1b\\", {}},
      {"8-bit APC, PM, SOS", "\x9f" "a\x9c\x9e" "b\x9c\x98" "c\x07", {}},
      {"X10 mouse report", "\x1b[M !!", {}},
      {"X10 mouse report, bytes past ASCII", "\x1b[M\xff\x9b\x1b", {}},
      {"8-bit X10 mouse report", "\x9bM #5", {}},
      {"SGR mouse press and release", "\x1b[<0;12;5M\x1b[<0;12;5m", {}},
      {"8-bit SGR mouse report", "\x9b<35;100;40M", {}},
      {"C1 controls", "\x84\x85\x88\x8d\x9a\x9c", {}},
      {"C1 controls as UTF-8", "\xc2\x80\xc2\x85\xc2\x8d\xc2\x9a\xc2\x9c", {}},
      {"UTF-8 OSC ended by UTF-8 ST", "\xc2\x9d" "0;title\xc2\x9c", {}},
      {"UTF-8 OSC ended by BEL", "\xc2\x9d" "11;rgb:0/0/0\x07", {}},
      {"UTF-8 DCS ended by ESC backslash", "\xc2\x90" "1$r0m\x1b\\", {}},
      {"UTF-8 APC, PM, SOS", "\xc2\x9f" "a\xc2\x9c\xc2\x9e" "b\xc2\x9c\xc2\x98" "c\xc2\x9c", {}},
      {"UTF-8 OSC: a lone 0x9C is text", "\xc2\x9d" "2;\xe2\x84\x9c\x9c" "x\xc2\x9c", {}},
      {"UTF-8 SGR mouse report", "\xc2\x9b<0;12;5M", {}},
      {"longest string", longTitle + "\a", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decode(c.bytes + "x", decoder), std::vector<Key>{ch('x')}) << c.what;
    EXPECT_TRUE(decoder.atKeyBoundary()) << c.what;
  }

  // A string past its bound is given up with one beep, not one per byte, and the rest of it
  // (904 bytes more, say) is swallowed to its end: only the x after that is text. An escape
  // other than ST cuts a string short and counts as itself; a pause ends it, its one beep
  // already given.
  const std::string overlong = longTitle + "T" + std::string(904, 'x');
  for (const std::string end : {"\a", "\x1b\\", "\x1b[D"}) {
    SCOPED_TRACE(end);
    KeyDecoder decoder;
    const std::vector<Key> after = end == "\x1b[D" ? std::vector<Key>{of(K::Left), ch('x')} : std::vector<Key>{ch('x')};
    std::vector<Key> keys = decode(overlong, decoder);
    EXPECT_EQ(keys, std::vector<Key>{of(K::Refused)});
    EXPECT_EQ(decode(end + "x", decoder), after);
  }
  KeyDecoder paused;
  EXPECT_EQ(decode(overlong, paused), std::vector<Key>{of(K::Refused)});
  std::deque<Key> none;
  paused.timeout(none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(decode("x", paused), std::vector<Key>{ch('x')});
  EXPECT_EQ(decode("\x1b]0;t\x1b[D"), std::vector<Key>{of(K::Left)});
}

TEST(KeyDecoder, EveryShowableCodeComesBackFromItsUtf8) {
  for (int code = 0; code < 256; ++code) {
    if (!showable(static_cast<std::uint8_t>(code))) continue;
    const std::string utf8 = cp437ToUtf8(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(decode(utf8), std::vector<Key>{ch(static_cast<std::uint8_t>(code))}) << code;
  }
}

TEST(KeyDecoder, PendingEscapeIsDecidedByTimeoutOrEndOfInput) {
  struct Pending {
    const char* bytes;
    bool awaiting;  // whether a timeout is due
  };
  const Pending pendings[] = {
      {"\x1b", true}, {"\x1b[", true}, {"\x1b[3", true}, {"\x1bO", true}, {"\x1b[[", true},
      {"\x1b]0;ti", true}, {"\x1bP1", true}, {"\x1b]0;t\x1b", true}, {"\x9d", true},
      {"\x1b[M!", true}, {"\x9b", true},
      {"\xe2\x94", false},
  };
  for (const Pending& p : pendings) {
    KeyDecoder decoder;
    EXPECT_TRUE(decode(p.bytes, decoder).empty()) << p.bytes;
    EXPECT_EQ(decoder.awaitingSequence(), p.awaiting) << p.bytes;

    std::deque<Key> keys;
    if (p.awaiting) {
      decoder.timeout(keys);
    } else {
      decoder.finish(keys);
    }
    EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), std::vector<Key>{of(K::Refused)}) << p.bytes;
    EXPECT_FALSE(decoder.awaitingSequence());
    // The decoder is back at the start: the next key is an ordinary one.
    EXPECT_EQ(decode("x", decoder), std::vector<Key>{ch('x')}) << p.bytes;
  }

  KeyDecoder idle;
  std::deque<Key> none;
  idle.timeout(none);
  idle.finish(none);
  EXPECT_TRUE(none.empty()) << "nothing pending, nothing to refuse";
}

TEST(KeyDecoder, ResetForgetsHalfSequencesAndTheCarriageReturn) {
  KeyDecoder decoder;
  decode("\x1b[", decoder);
  decoder.reset();
  EXPECT_EQ(decode("D", decoder), std::vector<Key>{ch('D')});

  decode("\r", decoder);
  decoder.reset();
  EXPECT_EQ(decode("\n", decoder), std::vector<Key>{of(K::Enter)});
}

// Whatever the bytes, a Character key carries a code the screen can show, and a byte string
// that is an escape sequence never yields text.
TEST(KeyDecoder, NoByteStringYieldsAnUnshowableCharacter) {
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(state >> 16);
  };
  const std::uint8_t interesting[] = {0x1B, '[', 'O', '~', ';', '3', 'D', 0xE2, 0x94, 0x82,
                                      0x80, 0xC3, 0xF0, '\r', '\n', 0x00, 0x7F, 'a'};
  for (int round = 0; round < 20000; ++round) {
    KeyDecoder decoder;
    std::deque<Key> keys;
    const int length = 1 + next() % 12;
    for (int i = 0; i < length; ++i) {
      const std::uint8_t b = next() % 2 ? interesting[next() % sizeof interesting] : next();
      decoder.feed(b, keys);
    }
    decoder.finish(keys);
    for (const Key& key : keys) {
      if (key.kind == K::Character) {
        ASSERT_TRUE(showable(key.code)) << int{key.code};
      }
    }
  }

  for (const char* sequence : {"\x1b[3~", "\x1b[1;5D", "\x1bOH", "\x1b[15~", "\x1b[?25h"}) {
    for (const Key& key : decode(sequence)) {
      EXPECT_NE(key.kind, K::Character) << sequence + 1;
    }
  }
}

}  // namespace
}  // namespace quorvel
