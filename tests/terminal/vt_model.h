#pragma once
// A small model of a VT100/xterm terminal for the tests: it understands exactly the control
// sequences the terminal layer is allowed to send and records anything else as an error, so a
// test can check both what the screen ends up showing and that nothing unknown was sent.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

class VtModel {
 public:
  VtModel(int rows, int columns) : rows_(rows), columns_(columns) { reset(); }

  void apply(std::string_view bytes) {
    for (char ch : bytes) put(static_cast<unsigned char>(ch));
  }

  // One row of the visible screen as UTF-8, all columns.
  std::string rowText(int row) const {
    std::string out;
    for (const auto& cell : screen()[row - 1]) out += cell;
    return out;
  }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return col_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  bool alternate() const { return alternate_; }
  int beeps() const { return beeps_; }
  const std::vector<std::string>& errors() const { return errors_; }

  void resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    for (auto* s : {&main_, &alt_}) {
      s->resize(rows_);
      for (auto& r : *s) r.resize(columns_, " ");
    }
    row_ = std::min(row_, rows_);
    col_ = std::min(col_, columns_);
  }

 private:
  using Screen = std::vector<std::vector<std::string>>;

  void reset() {
    main_.assign(rows_, std::vector<std::string>(columns_, " "));
    alt_ = main_;
  }
  Screen& screen() { return alternate_ ? alt_ : main_; }
  const Screen& screen() const { return alternate_ ? alt_ : main_; }

  void put(unsigned char b) {
    if (!utf8_.empty()) {
      utf8_ += static_cast<char>(b);
      if (--utf8Left_ == 0) printable(utf8_), utf8_.clear();
      return;
    }
    if (!escape_.empty()) return escapeByte(b);
    if (b == 0x1B) {
      escape_.assign(1, '\x1b');  // not = "\x1b": g++ 12 -O3 warns falsely of overlap
    } else if (b == '\b') {
      if (col_ > 1) --col_;
      pendingWrap_ = false;
    } else if (b == '\r') {
      col_ = 1;
      pendingWrap_ = false;
    } else if (b == '\a') {
      ++beeps_;
    } else if (b < 0x20 || b == 0x7F) {
      errors_.push_back("control byte " + std::to_string(b));
    } else if (b >= 0xC0) {
      utf8_ = std::string(1, static_cast<char>(b));
      utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    } else if (b >= 0x80) {
      errors_.push_back("stray UTF-8 byte");
    } else {
      printable(std::string(1, static_cast<char>(b)));
    }
  }

  void printable(const std::string& glyph) {
    if (pendingWrap_) {
      pendingWrap_ = false;
      col_ = 1;
      if (row_ == rows_) {
        errors_.push_back("the window scrolled");
        screen().erase(screen().begin());
        screen().emplace_back(columns_, " ");
      } else {
        ++row_;
      }
    }
    screen()[row_ - 1][col_ - 1] = glyph;
    if (col_ < columns_) {
      ++col_;
    } else if (autowrap_) {
      pendingWrap_ = true;
    }
  }

  void escapeByte(unsigned char b) {
    escape_ += static_cast<char>(b);
    if (escape_.size() == 2) {
      if (b != '[') errors_.push_back("unknown escape " + escape_), escape_.clear();
      return;
    }
    if (b < 0x40 || b > 0x7E) return;  // parameters go on
    const std::string body = escape_.substr(2, escape_.size() - 3);
    escape_.clear();
    sequence(body, static_cast<char>(b));
  }

  static std::vector<int> numbers(const std::string& body) {
    std::vector<int> out{0};
    for (char c : body) {
      if (c == ';') out.push_back(0);
      else out.back() = out.back() * 10 + (c - '0');
    }
    return out;
  }

  void sequence(const std::string& body, char final) {
    pendingWrap_ = false;
    if (!body.empty() && body[0] == '?') {
      const std::string mode = body.substr(1);
      const bool on = final == 'h';
      if (final != 'h' && final != 'l') errors_.push_back("unknown private " + body + final);
      else if (mode == "25") cursorVisible_ = on;
      else if (mode == "7") autowrap_ = on;
      else if (mode == "1049") {
        if (on && !alternate_) savedRow_ = row_, savedCol_ = col_;
        if (on) alt_.assign(rows_, std::vector<std::string>(columns_, " "));
        if (!on && alternate_) row_ = savedRow_, col_ = savedCol_;
        alternate_ = on;
      } else errors_.push_back("unknown mode " + body);
      return;
    }
    const std::vector<int> n = numbers(body);
    auto count = [&](int i) { return i < static_cast<int>(n.size()) && n[i] > 0 ? n[i] : 1; };
    switch (final) {
      case 'H':
        row_ = std::min(count(0), rows_);
        col_ = std::min(count(1), columns_);
        break;
      case 'C':
        col_ = std::min(col_ + count(0), columns_);
        break;
      case 'D':
        col_ = std::max(col_ - count(0), 1);
        break;
      // The erases fill with blanks of the default attributes (the only ones there are here)
      // and leave the cursor where it is.
      case 'J':  // ED: from the cursor to the end of the display; ED 2: all of it
        if (n[0] == 2) {
          for (auto& r : screen()) r.assign(columns_, " ");
        } else if (n[0] == 0) {
          eraseCells(row_, col_, columns_);
          for (int r = row_ + 1; r <= rows_; ++r) eraseCells(r, 1, columns_);
        } else {
          errors_.push_back("unknown erase " + body + final);
        }
        break;
      case 'K':  // EL: from the cursor to the end of its row
        if (n[0] != 0) errors_.push_back("unknown erase " + body + final);
        else eraseCells(row_, col_, columns_);
        break;
      case 'X':  // ECH: n cells from the cursor, up to the right edge
        eraseCells(row_, col_, std::min(col_ + count(0) - 1, columns_));
        break;
      case 'm':
        if (n[0] != 0) errors_.push_back("attributes " + body);
        break;
      default:
        errors_.push_back(std::string("unknown sequence ") + body + final);
    }
  }

  void eraseCells(int row, int first, int last) {
    for (int c = first; c <= last; ++c) screen()[row - 1][c - 1] = " ";
  }

  int rows_;
  int columns_;
  Screen main_;
  Screen alt_;
  int row_ = 1;
  int col_ = 1;
  int savedRow_ = 1;
  int savedCol_ = 1;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
  bool alternate_ = false;
  int beeps_ = 0;
  std::string utf8_;
  int utf8Left_ = 0;
  std::string escape_;
  std::vector<std::string> errors_;
};

}  // namespace quorvel::testing
