#include "console/virtual_backend.h"

#include "console/cp437.h"

namespace quorvel {

void VirtualBackend::type(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    if (c == '\n' || c == '\r') {
      keys_.push_back(Key::of(Key::Kind::Enter));
      ++i;
    } else if (c == '\b') {
      keys_.push_back(Key::of(Key::Kind::Backspace));
      ++i;
    } else {
      // One UTF-8 character, whatever its length, is one key.
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(c);
      if (lead >= 0xF0) length = 4;
      else if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      const std::string code = utf8ToCp437(utf8.substr(i, length));
      const auto cell = static_cast<unsigned char>(code.empty() ? '?' : code[0]);
      const bool showable = !(cell == '?' && utf8.substr(i, length) != "?");
      keys_.push_back(showable ? Key::character(cell) : Key::of(Key::Kind::Refused));
      i += length;
    }
  }
}

void VirtualBackend::present(const ScreenBuffer& screen, Moment moment) {
  last_ = screen;
  if (moment == Moment::ReplyStarts && keepScreens_) replyScreens_.push_back(screen);
}

Key VirtualBackend::readKey() {
  if (keys_.empty()) return Key::of(Key::Kind::EndOfInput);
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void VirtualBackend::idle(int milliseconds) {
  idleMs_ += milliseconds;
  clock_ += milliseconds / 1000.0;
  if (clock_ >= 86400.0) clock_ -= 86400.0;  // midnight: the time of day starts again at 0
}

}  // namespace quorvel
