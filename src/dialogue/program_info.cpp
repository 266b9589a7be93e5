#include "dialogue/program_info.h"

#include <array>
#include <string_view>

#include "console/frame.h"

namespace quorvel {

namespace {

constexpr std::string_view kHeadline =
    "Every design shown here is a starting point: please verify it first.";
static_assert(kHeadline.size() == 68);

constexpr std::array<std::string_view, 11> kNotice{
    "Quorvel scales a fixed table of normalised coefficients by the factor",
    "K = 100 / (f x C) and rounds each resistor for display. The tables",
    "assume ideal op-amps and exact parts. Real amplifiers have finite",
    "gain and bandwidth, and real parts have tolerances, so a built",
    "circuit will differ from the table. Some tabled designs also miss",
    "their nominal cutoff, ripple, gain or Q by a noticeable margin.",
    "Choose an op-amp whose gain-bandwidth product is well above the gain",
    "times the highest frequency of interest, use 1% resistors and stable",
    "capacitors, and pick the nearest standard values with care. Check the",
    "result with a circuit simulator or on the bench before relying on it.",
    "The program is offered as it is, without warranty of any kind.",
};

constexpr std::array<std::string_view, 3> kAddress{
    "Quorvel Filter Desk",
    "Post Box 1500",
    "Engineering Row",
};

constexpr std::string_view kClosingNotice =
    "Questions and corrections are welcome at the address above.";

constexpr bool fitsWidth(auto lines, std::size_t width) {
  for (std::string_view line : lines) {
    if (line.size() > width) return false;
  }
  return true;
}
static_assert(fitsWidth(kNotice, 69) && kClosingNotice.size() <= 69);
static_assert(fitsWidth(kAddress, 19));

}  // namespace

Screen showProgramInfo(Program& program) {
  Console& console = program.console;
  drawFrame(console);
  console.locate(3, 5);
  console.printLine(kHeadline);
  console.locate(4, 5);
  console.printLine(kNotice[0]);
  for (std::size_t i = 1; i < kNotice.size(); ++i) {
    console.locate(console.row(), 5);
    console.printLine(kNotice[i]);
  }
  console.locate(console.row() + 1, 30);
  console.printLine(kAddress[0]);
  for (std::size_t i = 1; i < kAddress.size(); ++i) {
    console.locate(console.row(), 30);
    console.printLine(kAddress[i]);
  }
  console.locate(console.row() + 1, 5);
  console.printLine(kClosingNotice);
  return Screen::Finish;
}

}  // namespace quorvel
