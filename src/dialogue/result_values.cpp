#include "dialogue/result_values.h"

#include "dialogue/design_stop.h"
#include "dialogue/shown_value_set.h"

namespace quorvel {

ResultValues resultValues(Program& program, const ChosenDesign& chosen) {
  const DesignEntry& design = *chosen.design;
  const DesignValues table = valueOrStop(
      program.console, computeComponentValues(design, chosen.answers.scaleK, chosen.answers.capacitorC));
  if (!program.shownSet) return {table, std::nullopt, {}};
  ShownValues shown = shownValues(*program.shownSet, design, table, chosen.answers.frequencyHz);
  return {shown.values, std::move(shown.line), std::move(shown.capacitorNote)};
}

void printRealisedLine(Console& console, const ResultValues& result) {
  if (!result.realisedLine) return;
  console.locate(kRealisedLineRow, kRealisedLineColumn);
  console.print(*result.realisedLine);
  if (result.capacitorNote.empty()) return;
  console.locate(kCapacitorNoteRow, kCapacitorNoteColumn);
  console.print(result.capacitorNote);
}

}  // namespace quorvel
