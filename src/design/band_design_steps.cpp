#include "design/band_design_steps.h"

#include "console/frame.h"
#include "design/capacitor_frequency_screen.h"

namespace quorvel {
namespace {

const QQuestion* questionForGain(const GainQDialogue& dialogue, float gain) {
  for (const QQuestion& question : dialogue.qQuestions) {
    if (question.gain == gain) return &question;
  }
  return nullptr;
}

const DesignEntry* findDesign(std::span<const DesignEntry> designs,
                              const GainQDialogue& dialogue, float gain, float q) {
  for (const DesignEntry& entry : designs) {
    if (entry.typeChoice == dialogue.typeChoice && entry.gain == gain && entry.q == q) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

const DesignEntry& askGainAndQ(Program& program, std::span<const DesignEntry> designs,
                               const GainQDialogue& dialogue) {
  Console& console = program.console;
  for (;;) {
    askCapacitorAndFrequency(program);
    console.locate(14, 20);
    program.gainAnswer = console.askNumber(dialogue.gainPrompt);
    const QQuestion* question = questionForGain(dialogue, program.gainAnswer);
    if (question == nullptr) continue;
    console.locate(console.row() + 1, 20);
    program.qAnswer = console.askNumber(question->prompt);
    const DesignEntry* entry = findDesign(designs, dialogue, program.gainAnswer, program.qAnswer);
    if (entry != nullptr) return *entry;
  }
}

void showResultScreen(Program& program, const DesignEntry& design, StageDrawing draw,
                      std::span<const ValueLabel> labels) {
  computeComponentValues(program, design);
  drawFrame(program.console);
  roundResistorsForDisplay(program, design.coefficientCount);
  int row = 10;  // the drawing lowers it; nothing reads it afterwards
  const int col = 30;
  draw(program.console, row, col);
  for (const ValueLabel& label : labels) {
    if (label.resistor == ValueLabel::kCapacitor) {
      printValueLabel(program.console, label.row, label.col, program.capacitorC, "uF", label.end);
    } else {
      printValueLabel(program.console, label.row, label.col,
                      program.resistorValues[static_cast<std::size_t>(label.resistor)], "K",
                      label.end);
    }
  }
}

}  // namespace quorvel
