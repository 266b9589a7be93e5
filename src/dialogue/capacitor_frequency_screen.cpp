#include "dialogue/capacitor_frequency_screen.h"

#include "console/frame.h"
#include "catalogue/scale_factor.h"
#include "dialogue/design_stop.h"

namespace quorvel {

CapacitorAndFrequency askCapacitorAndFrequency(Console& console, std::string_view frequencyWord) {
  drawFrame(console);
  console.locate(10, 20);
  const float capacitorC = console.askNumber("Select a value for C in uF ");
  console.locate(12, 20);
  console.print("What is the ");
  console.print(frequencyWord);
  console.printLine(" frequency in Hz");
  console.locate(12, 55);
  const float frequencyHz = console.askNumber("");
  const float scaleK = valueOrStop(console, computeScaleK(frequencyHz, capacitorC));
  return {capacitorC, frequencyHz, scaleK};
}

}  // namespace quorvel
