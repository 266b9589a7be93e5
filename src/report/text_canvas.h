#pragma once
// A grid of character cells for box-character drawings: wires drawn as lines whose joints and
// crossings take the right box character by themselves (a wire ending on another makes a tee,
// two crossing make a cross), and text written over them.

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TextCanvas {
 public:
  TextCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void horizontal(int y, int x0, int x1);
  void vertical(int x, int y0, int y1);
  // A rectangle of wires, corners included.
  void box(int x0, int y0, int x1, int y1);
  // UTF-8 text, one column per code point, over whatever is there.
  void text(int x, int y, std::string_view utf8);
  // Another canvas's cells at an offset (its blank cells leave these alone).
  void place(const TextCanvas& other, int x, int y);

  // Whether nothing is drawn or written in any cell of row y from x0 to x1 (cells outside the
  // canvas count as blank).
  bool blank(int y, int x0, int x1) const;

  // The rows, trailing blanks removed.
  std::vector<std::string> rows() const;

 private:
  struct Cell {
    unsigned links = 0;  // 1 up, 2 down, 4 left, 8 right
    std::string glyph;   // text written over the cell
  };
  Cell& at(int x, int y);
  int width_, height_;
  std::vector<Cell> cells_;
};

}  // namespace quorvel
