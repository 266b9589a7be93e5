#pragma once
// The steps the band-pass and band-reject families share: the dialogue (the capacitor-and-
// frequency screen, the gain question at row 14 and the Q question one row below wherever the
// gain question ended, repeated until the answers select a design) and the result screen (the
// values, the frame, the drawing at (10, 30) and the value labels).

#include <optional>
#include <span>
#include <string_view>

#include "design/component_values.h"
#include "design/design_entry.h"
#include "dialogue/program.h"

namespace quorvel {

// The Q question asked after an offered gain.
struct QQuestion {
  float gain;
  std::string_view prompt;
};

struct GainQDialogue {
  std::optional<int> typeChoice;  // which designs of the table the dialogue selects from
  std::string_view gainPrompt;
  std::span<const QQuestion> qQuestions;  // one per offered gain
};

// Asks C and f, the gain and Q (stored in program.gainAnswer and program.qAnswer) and starts
// again from C whenever a gain or Q is not offered; a gain not offered restarts without the Q
// question. Returns the design the answers select.
const DesignEntry& askGainAndQ(Program& program, std::span<const DesignEntry> designs,
                               const GainQDialogue& dialogue);

// One value label of a result screen: a rounded resistor value with "K", or C with "uF".
struct ValueLabel {
  static constexpr int kCapacitor = -1;
  int row;
  int col;
  int resistor;  // index into program.resistorValues, or kCapacitor
  UnitEnd end;
};

// A drawing placed at an origin; it lowers the row variable it is given by one.
using StageDrawing = void (*)(Console&, int& row, int col);

// Computes the design's values (stopping with "Overflow" before anything is drawn), then draws
// the framed result screen: the rounded resistor values and C printed in the labels' order
// (later labels overwrite earlier ones where they meet).
void showResultScreen(Program& program, const DesignEntry& design, StageDrawing draw,
                      std::span<const ValueLabel> labels);

}  // namespace quorvel
