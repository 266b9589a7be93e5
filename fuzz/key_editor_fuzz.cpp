// Fuzzes the key decoder together with the console's line editor: the input bytes are decoded
// as a terminal would deliver them, and each line of keys is typed as the reply to a question
// asked at a place the input chooses. Whatever the keys, every cell stays a showable code, the
// cursor stays within the reply's 255 cells, and no cell outside the reply changes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <deque>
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
  for (std::size_t i = 3; i < size; ++i) decoder.feed(data[i], keys);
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
