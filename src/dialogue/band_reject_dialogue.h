#pragma once

#include "dialogue/program.h"

namespace quorvel {

// The band-reject family's dialogue (it has no menu) to its result screen. Returns
// Screen::Finish (a result screen stands).
Screen runBandRejectDesign(Program& program);

}  // namespace quorvel
