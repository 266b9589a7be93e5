#pragma once
// The program-wide values of one run, in one object that every screen receives. They live for
// the whole run and each design overwrites them; nothing of it is a global.

#include <array>
#include <string>

#include "console/console.h"

namespace quorvel {

struct Program {
  explicit Program(Console& c) : console(c) {}

  Console& console;

  float menuAnswer = 0;        // the last answer of the main menu or a family menu
  std::string frequencyWord;   // "cutoff" or "center"; empty until the first family
  float capacitorC = 0;        // microfarads, as typed
  float frequencyHz = 0;       // hertz, as typed
  float scaleK = 0;            // 100 / (f x C)
  float gainAnswer = 0;
  float rippleAnswer = 0;
  float qAnswer = 0;
  // The current design's component values: resistors in kilohms, in the family's component
  // order (stage 1 first), and the one shunt-capacitor value in microfarads.
  std::array<float, 8> resistorValues{};
  float shuntCapacitor = 0;
};

// The screens between which the program moves. Each screen routine returns the next one, and
// one loop (runProgram) walks them, so no screen ever calls another and the stack stays flat.
enum class Screen {
  MainMenu,
  LowPassMenu,
  HighPassMenu,
  BandPassMenu,
  BandRejectDesign,
  ProgramInfo,
  Finish,  // "Hit <Enter> to continue ..." and the closing screen
  End,     // endProgram: clear the screen, the run is over
};

}  // namespace quorvel
