#pragma once
// The dialogue the band-pass and band-reject families share: the capacitor-and-frequency
// screen, the gain question at row 14 and the Q question one row below wherever the gain
// question ended, repeated until the answers select a design.

#include <optional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "catalogue/design_entry.h"
#include "dialogue/chosen_design.h"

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

// Asks C and f, the gain and Q, and starts again from C whenever a gain or Q is not offered;
// a gain not offered restarts without the Q question.
ChosenDesign askGainAndQ(Console& console, std::span<const DesignEntry> designs,
                         const GainQDialogue& dialogue);

}  // namespace quorvel
