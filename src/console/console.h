#pragma once
// The text console: the program's only channel to the user. An 80 x 25 cell screen with a
// cursor, printing in the program's number format, prompted numeric replies with their
// "Redo from start" loop, the line wait, the timed pause and the stop after an arithmetic error.
// Texts are given as UTF-8 (the 18 box and symbol characters are written as themselves) and
// stored as code page 437 codes.

#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/screen_buffer.h"

namespace quorvel {

class Console {
 public:
  static constexpr int kRows = kScreenRows;
  static constexpr int kColumns = kScreenColumns;
  static constexpr int kMaxReply = 255;

  explicit Console(ConsoleBackend& backend) : backend_(backend) {}

  void clear();
  void locate(int row, int col);
  // The row where the next character will go (after column 80 already the next row).
  int row() const;
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  void printNumber(float x);
  float askNumber(std::string_view prompt);
  void waitEnter(std::string_view prompt);
  void pause(float seconds);
  // Reports an arithmetic error, waits for one key and ends the run (throws RunEnd).
  // `where` tells the user in plain words where the error arose; it follows the message.
  [[noreturn]] void stopWithError(std::string_view message, std::string_view where);

  const ScreenBuffer& screen() const { return screen_; }
  // Shows the final screen once more (the run is over).
  void presentFinal() { backend_.present(screen_, Moment::Ending); }

 private:
  void putCode(unsigned char code);  // one cell at the cursor, with wrap and scroll
  void lineEnd();
  void scroll();
  void writeCodes(std::string_view cp437);  // the fit rule, then the characters
  // Reads one reply with echo and editing; returns it as code page 437 text.
  std::string readReply();
  std::string readReplyLine(std::string_view promptCp437, bool withQuestionMark);

  ConsoleBackend& backend_;
  ScreenBuffer screen_;
  long scrollCount_ = 0;  // lets the line editor follow its text when the screen scrolls
};

}  // namespace quorvel
