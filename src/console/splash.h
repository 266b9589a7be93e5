#pragma once

#include "console/console.h"

namespace quorvel {

// The opening screen of a run: the frame, three centred lines and a five-second pause.
void showSplash(Console& console);

}  // namespace quorvel
