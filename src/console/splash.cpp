#include "console/splash.h"

#include "console/frame.h"

namespace quorvel {

void showSplash(Console& console) {
  drawFrame(console);
  console.locate(11, 23);
  console.printLine("  Quorvel Program");
  console.locate(13, 23);
  console.printLine("     Active RC Filter Aid");
  console.locate(14, 23);
  console.printLine(" For The Engineering Community");
  console.pause(5);
}

}  // namespace quorvel
