#pragma once
// The values a result screen's labels show, and the line beneath its drawing: the design's
// table values (an overflow stops the run before anything is drawn), or with quorvel --values
// the set named, with the line that says what it realises (and with --cap-series the note of
// its capacitors' series).

#include <optional>
#include <string>

#include "catalogue/component_values.h"
#include "dialogue/chosen_design.h"
#include "dialogue/program.h"

namespace quorvel {

struct ResultValues {
  DesignValues values;
  std::optional<std::string> realisedLine;  // with --values only
  std::string capacitorNote;                // with --cap-series, where the set is shown
};

ResultValues resultValues(Program& program, const ChosenDesign& chosen);

// The realised line, if there is one, and the capacitors' note, at their places in the frame.
void printRealisedLine(Console& console, const ResultValues& result);

}  // namespace quorvel
