#include "dialogue/run_program.h"

#include "console/run_end.h"
#include "console/splash.h"
#include "dialogue/band_pass_dialogue.h"
#include "dialogue/band_reject_dialogue.h"
#include "dialogue/high_pass_dialogue.h"
#include "dialogue/low_pass_dialogue.h"
#include "dialogue/finish_design.h"
#include "dialogue/main_menu.h"
#include "dialogue/program_info.h"

namespace quorvel {

namespace {

// One step of the walk: the screen shown, and the one it leads to.
Screen show(Screen screen, Program& program) {
  switch (screen) {
    case Screen::MainMenu: return runMainMenu(program);
    case Screen::LowPassMenu: return runLowPassMenu(program);
    case Screen::HighPassMenu: return runHighPassMenu(program);
    case Screen::BandPassMenu: return runBandPassMenu(program);
    case Screen::BandRejectDesign: return runBandRejectDesign(program);
    case Screen::ProgramInfo: return showProgramInfo(program);
    case Screen::Finish: return finishDesign(program);
    case Screen::End: break;
  }
  return Screen::End;
}

}  // namespace

int runProgram(Program& program) {
  try {
    showSplash(program.console);
    Screen screen = Screen::MainMenu;
    while (screen != Screen::End) screen = show(screen, program);
    endProgram(program);
    program.console.presentFinal();
    return statusCode(ExitStatus::Done);
  } catch (const RunEnd& end) {
    return end.status;
  }
}

}  // namespace quorvel
