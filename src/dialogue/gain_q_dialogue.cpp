#include "dialogue/gain_q_dialogue.h"

namespace quorvel {
namespace {

// Both families name the center frequency.
constexpr std::string_view kFrequencyWord = "center";

const QQuestion* questionForGain(const GainQDialogue& dialogue, float gain) {
  for (const QQuestion& question : dialogue.qQuestions) {
    if (question.gain == gain) return &question;
  }
  return nullptr;
}

const DesignEntry* designWithGainAndQ(std::span<const DesignEntry> designs,
                                      const GainQDialogue& dialogue, float gain, float q) {
  for (const DesignEntry& entry : designs) {
    if (entry.typeChoice == dialogue.typeChoice && entry.gain == gain && entry.q == q) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

ChosenDesign askGainAndQ(Console& console, std::span<const DesignEntry> designs,
                         const GainQDialogue& dialogue) {
  for (;;) {
    const CapacitorAndFrequency answers = askCapacitorAndFrequency(console, kFrequencyWord);
    console.locate(14, 20);
    const float gain = console.askNumber(dialogue.gainPrompt);
    const QQuestion* question = questionForGain(dialogue, gain);
    if (question == nullptr) continue;
    console.locate(console.row() + 1, 20);
    const float q = console.askNumber(question->prompt);
    const DesignEntry* entry = designWithGainAndQ(designs, dialogue, gain, q);
    if (entry != nullptr) return {entry, answers};
  }
}

}  // namespace quorvel
