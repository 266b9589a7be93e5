// Fuzzes the key decoder together with the console's line editor: the input bytes are decoded
// as a terminal would deliver them, and each line of keys is typed as the reply to a question
// asked at a place the input chooses. Whatever the keys, every cell stays a showable code, the
// cursor stays within the reply's 255 cells, and no cell outside the reply changes.
//
// A byte 0xFF in the input is not fed as it is: with the two bytes after it, it inserts one
// whole sequence of a kind a terminal sends (a string, a mouse report, a C1 control, an editing
// key's CSI or SS3 sequence, 7-bit or 8-bit, the 8-bit controls raw or in UTF-8), its content
// made of the bytes that follow. No
// byte of such a sequence may become text: the decoder gives no Character key while it takes
// it in, no key at all for what is not a key, and stands at a key boundary after it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/run_end.h"
#include "console/virtual_backend.h"
#include "terminal/key_decoder.h"

namespace {

using quorvel::Console;
using quorvel::Key;
using quorvel::Moment;
using quorvel::ScreenBuffer;

constexpr int kCells = quorvel::kScreenRows * quorvel::kScreenColumns;

void check(bool ok) {
  if (!ok) std::abort();
}

int cellIndex(int row, int col) { return (row - 1) * quorvel::kScreenColumns + (col - 1); }

// The screen's cells as one run of 2000 codes (the rows lie end to end, without padding).
const std::uint8_t* flat(const ScreenBuffer& s) {
  return reinterpret_cast<const std::uint8_t*>(s.cells.data());
}

// The checks themselves are left out of the coverage instrumentation: they are not what is
// being explored, and their comparisons would only slow every run down.
#define QUORVEL_NOT_EXPLORED __attribute__((no_sanitize("coverage")))

QUORVEL_NOT_EXPLORED bool showable(std::uint8_t code) {
  static const auto table = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const auto u = static_cast<std::uint8_t>(c);
      t[c] = quorvel::unicodeToCp437(quorvel::cp437ToUnicode(u)) == u;
    }
    return t;
  }();
  return table[code];
}

class CheckingBackend : public quorvel::VirtualBackend {
 public:
  bool scrolling = false;  // the reply may scroll the screen: only the simpler checks apply

  QUORVEL_NOT_EXPLORED void present(const ScreenBuffer& s, Moment moment) override {
    VirtualBackend::present(s, moment);
    static_assert(sizeof(ScreenBuffer::cells) == kCells);
    for (int i = 0; i < kCells; ++i) check(showable(flat(s)[i]));
    check(s.cursorRow >= 1 && s.cursorRow <= quorvel::kScreenRows);
    check(s.cursorColumn >= 1 && s.cursorColumn <= quorvel::kScreenColumns + 1);
    if (moment == Moment::ReplyStarts) {
      atStart_ = s;
      anchor_ = cellIndex(s.cursorRow, s.cursorColumn);
      return;
    }
    if (moment != Moment::Typing) return;
    if (scrolling) {
      check(s.cells[quorvel::kScreenRows - 1] == atStart_.cells[quorvel::kScreenRows - 1]);
      return;
    }
    const int cursor = cellIndex(s.cursorRow, s.cursorColumn);  // column 81: just past 80
    check(cursor >= anchor_ && cursor <= anchor_ + Console::kMaxReply);
    // Nothing changes before the reply or past its 255 cells.
    const int end = std::min(anchor_ + Console::kMaxReply, kCells);
    check(std::memcmp(flat(s), flat(atStart_), static_cast<std::size_t>(anchor_)) == 0);
    check(std::memcmp(flat(s) + end, flat(atStart_) + end, static_cast<std::size_t>(kCells - end)) == 0);
  }

 private:
  ScreenBuffer atStart_;
  int anchor_ = 0;
};

bool isC1Opener(std::uint8_t b) {
  return b == 0x9B || b == 0x8F || b == 0x90 || b == 0x9D || b == 0x9E || b == 0x9F || b == 0x98;
}

// The bytes of one sequence of the given kind, its content taken from data[*at] on (*at is
// advanced past what it takes). *isKey says whether the sequence may stand for a key.
std::vector<std::uint8_t> makeSequence(std::uint8_t kind, std::uint8_t length,
                                       const std::uint8_t* data, std::size_t size,
                                       std::size_t* at, bool* isKey) {
  std::vector<std::uint8_t> content;
  for (int i = 0; i < length % 48 && *at < size; ++i) content.push_back(data[(*at)++]);
  const bool eightBit = kind & 0x80;
  // A C1 control as a terminal that sends 8-bit controls in UTF-8 encodes it: C2, then it.
  const bool utf8 = eightBit && (length & 0x20);
  std::vector<std::uint8_t> out;
  auto c1Control = [&](std::uint8_t c1) {
    if (utf8) out.push_back(0xC2);
    out.push_back(c1);
  };
  auto introducer = [&](std::uint8_t afterEscape, std::uint8_t c1) {
    if (eightBit) {
      c1Control(c1);
    } else {
      out.push_back(0x1B);
      out.push_back(afterEscape);
    }
  };
  *isKey = false;
  switch (kind % 6) {
    case 0: {  // a string: OSC, DCS, APC, PM or SOS, ended by BEL or ST
      static const std::uint8_t kAfterEscape[] = {']', 'P', '_', '^', 'X'};
      static const std::uint8_t kC1[] = {0x9D, 0x90, 0x9F, 0x9E, 0x98};
      const int which = kind / 8 % 5;
      introducer(kAfterEscape[which], kC1[which]);
      for (std::uint8_t b : content) {
        // In a UTF-8 string only C2 9C is its ST: a lone 9C is text there.
        const bool ends = b == 0x07 || b == 0x1B || (eightBit && !utf8 && b == 0x9C) || (utf8 && b == 0xC2);
        out.push_back(ends ? 'x' : b);
      }
      switch (length / 64 % 3) {
        case 0: out.push_back(0x07); break;
        case 1: out.push_back(0x1B); out.push_back('\\'); break;
        default:
          if (eightBit) {
            c1Control(0x9C);
          } else {
            out.push_back(0x07);
          }
          break;
      }
      break;
    }
    case 1:  // an X10 mouse report: CSI M and three bytes of any value
      introducer('[', 0x9B);
      out.push_back('M');
      for (int i = 0; i < 3; ++i) out.push_back(i < static_cast<int>(content.size()) ? content[i] : ' ');
      break;
    case 2:  // an SGR mouse report: CSI < button ; column ; row, then M or m
      introducer('[', 0x9B);
      out.push_back('<');
      for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) out.push_back(';');
        const unsigned n = i < content.size() ? content[i] * 7u : 1u;
        for (char c : std::to_string(n)) out.push_back(static_cast<std::uint8_t>(c));
      }
      out.push_back(length & 1 ? 'M' : 'm');
      break;
    case 3: {  // a C1 control that opens nothing
      std::uint8_t b = static_cast<std::uint8_t>(0x80 + length % 32);
      if (isC1Opener(b)) b = 0x85;
      c1Control(b);
      break;
    }
    default: {  // a CSI or SS3 sequence: digits and semicolons, then a final byte
      const bool ss3 = kind % 6 == 5;
      introducer(ss3 ? 'O' : '[', ss3 ? 0x8F : 0x9B);
      for (std::uint8_t b : content) out.push_back(b % 11 == 10 ? ';' : static_cast<std::uint8_t>('0' + b % 11));
      std::uint8_t final = static_cast<std::uint8_t>(0x40 + length % 63);
      if (final == 'M' && !ss3 && content.empty()) final = '~';  // CSI M is a mouse report
      if (final == '[') final = '~';  // ESC [ [ is the Linux console's function key
      out.push_back(final);
      *isKey = true;
      break;
    }
  }
  return out;
}

const char* const kPrompts[] = {"", "Enter selection (0-4) ", "Select a value for C in uF ",
                                "║ ≤ ", "Hit <Enter> to continue ..."};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 2048) return 0;  // longer inputs only repeat what shorter ones do
  const bool scrolling = data[0] & 1;
  const int row = scrolling ? 22 + data[0] / 2 % 3 : 1 + data[0] / 2 % 20;
  const int col = 1 + data[1] % quorvel::kScreenColumns;
  const char* prompt = kPrompts[data[2] % (sizeof kPrompts / sizeof *kPrompts)];
  const bool waitEnter = data[2] & 0x80;

  quorvel::KeyDecoder decoder;
  std::deque<Key> keys;
  for (std::size_t i = 3; i < size;) {
    const std::uint8_t byte = data[i++];
    if (byte != 0xFF || i + 2 > size || !decoder.atKeyBoundary()) {
      decoder.feed(byte, keys);
      continue;
    }
    const std::uint8_t kind = data[i++];
    const std::uint8_t length = data[i++];
    bool isKey = false;
    const std::vector<std::uint8_t> sequence = makeSequence(kind, length, data, size, &i, &isKey);
    const std::size_t before = keys.size();
    for (std::uint8_t b : sequence) decoder.feed(b, keys);
    check(decoder.atKeyBoundary());
    check(keys.size() - before == (isKey ? 1u : 0u));
    for (std::size_t k = before; k < keys.size(); ++k) check(keys[k].kind != Key::Kind::Character);
  }
  decoder.timeout(keys);
  decoder.finish(keys);

  CheckingBackend backend;
  backend.scrolling = scrolling;
  backend.keepReplyScreens(false);
  Console console(backend);
  for (int r = 1; r <= quorvel::kScreenRows; ++r) {  // something to spoil
    console.locate(r, 1);
    console.print("║abcdefghij─┼─0123456789 ≤ ABCDEFGHIJ│\\/+-klmnopqrstuvwxyz!#$%&()*?@[]^_{}~═╗");
  }
  while (!keys.empty()) {
    // One reply: the keys up to and including the next Enter.
    std::vector<Key> line;
    while (!keys.empty()) {
      line.push_back(keys.front());
      keys.pop_front();
      if (line.back().kind == Key::Kind::Enter) break;
    }
    for (const Key& key : line) backend.pushKey(key);

    // Each reply at the same place, over whatever the earlier ones left there.
    console.locate(row, col);
    try {
      if (waitEnter) {
        console.waitEnter(prompt);
      } else {
        check(std::isfinite(console.askNumber(prompt)));
      }
    } catch (const quorvel::RunEnd& end) {
      check(end.status == static_cast<int>(quorvel::ExitStatus::InputEnded));
    }
    backend.discardTypeahead();  // a reply asked again has no keys left: on to the next line
  }
  return 0;
}
