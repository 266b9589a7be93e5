#pragma once
// How the slew rates of a circuit trade the last digits for speed. The defaults are those the
// check tool's reports are made with, so that they stay as they are; kCascadeSpeed serves
// designed cascades of up to ten stages, whose every stage is a small circuit of its own.

namespace quorvel {

struct FigureSpeed {
  // Slew rates of a buffered cascade read stage by stage: the stages before an amplifier
  // times its own, not the whole circuit at every frequency.
  bool stageSlew = false;
};

inline constexpr FigureSpeed kCascadeSpeed{true};

}  // namespace quorvel
