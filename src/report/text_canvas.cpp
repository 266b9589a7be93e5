#include "report/text_canvas.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr unsigned kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

const char* glyphOf(unsigned links) {
  switch (links) {
    case kLeft | kRight: case kLeft: case kRight: return "─";
    case kUp | kDown: case kUp: case kDown: return "│";
    case kDown | kRight: return "┌";
    case kDown | kLeft: return "┐";
    case kUp | kRight: return "└";
    case kUp | kLeft: return "┘";
    case kUp | kDown | kRight: return "├";
    case kUp | kDown | kLeft: return "┤";
    case kLeft | kRight | kDown: return "┬";
    case kLeft | kRight | kUp: return "┴";
    case kUp | kDown | kLeft | kRight: return "┼";
    default: return " ";
  }
}

}  // namespace

TextCanvas::TextCanvas(int width, int height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}

TextCanvas::Cell& TextCanvas::at(int x, int y) {
  static Cell outside;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    outside = {};
    return outside;
  }
  return cells_[static_cast<std::size_t>(y * width_ + x)];
}

void TextCanvas::horizontal(int y, int x0, int x1) {
  if (x0 > x1) std::swap(x0, x1);
  for (int x = x0; x <= x1; ++x) {
    if (x > x0) at(x, y).links |= kLeft;
    if (x < x1) at(x, y).links |= kRight;
    if (x0 == x1) at(x, y).links |= kLeft | kRight;
  }
}

void TextCanvas::vertical(int x, int y0, int y1) {
  if (y0 > y1) std::swap(y0, y1);
  for (int y = y0; y <= y1; ++y) {
    if (y > y0) at(x, y).links |= kUp;
    if (y < y1) at(x, y).links |= kDown;
  }
}

void TextCanvas::box(int x0, int y0, int x1, int y1) {
  horizontal(y0, x0, x1);
  horizontal(y1, x0, x1);
  vertical(x0, y0, y1);
  vertical(x1, y0, y1);
}

void TextCanvas::text(int x, int y, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xf0) n = 4; else if (c >= 0xe0) n = 3; else if (c >= 0xc0) n = 2;
    at(x++, y).glyph = std::string(s.substr(i, n));
    i += n;
  }
}

void TextCanvas::place(const TextCanvas& other, int ox, int oy) {
  for (int y = 0; y < other.height_; ++y) {
    for (int x = 0; x < other.width_; ++x) {
      const Cell& c = other.cells_[static_cast<std::size_t>(y * other.width_ + x)];
      if (c.links == 0 && c.glyph.empty()) continue;
      Cell& to = at(ox + x, oy + y);
      to.links |= c.links;
      if (!c.glyph.empty()) to.glyph = c.glyph;
    }
  }
}

bool TextCanvas::blank(int y, int x0, int x1) const {
  if (y < 0 || y >= height_) return true;
  for (int x = std::max(x0, 0); x <= x1 && x < width_; ++x) {
    const Cell& c = cells_[static_cast<std::size_t>(y * width_ + x)];
    if (c.links != 0 || (!c.glyph.empty() && c.glyph != " ")) return false;
  }
  return true;
}

std::vector<std::string> TextCanvas::rows() const {
  std::vector<std::string> out;
  for (int y = 0; y < height_; ++y) {
    std::string row;
    std::size_t kept = 0;
    for (int x = 0; x < width_; ++x) {
      const Cell& c = cells_[static_cast<std::size_t>(y * width_ + x)];
      const std::string g = c.glyph.empty() ? glyphOf(c.links) : c.glyph;
      row += g;
      if (g != " ") kept = row.size();
    }
    row.resize(kept);
    out.push_back(row);
  }
  return out;
}

}  // namespace quorvel
