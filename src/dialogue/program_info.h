#pragma once

#include "dialogue/program.h"

namespace quorvel {

// The information screen behind "5. Program info": the reminder that the designs are the
// user's to verify, the notice text and a contact address. Returns Screen::Finish.
Screen showProgramInfo(Program& program);

}  // namespace quorvel
