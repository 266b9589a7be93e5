#pragma once
// The value set the result screens show in place of the table's (quorvel --values SET, with
// standard capacitors --cap-series S), the line beneath the drawing that gives the design's
// label and what the set realises, as the check computes them ("lpf2bw6 E96: -3 dB 999 Hz
// (-0.10 %), gain 5.98"), and with standard capacitors a note below the line's head that
// names their series ("E12 capacitors"): the line's longest figures leave no room for it.

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/component_values.h"
#include "catalogue/design_entry.h"
#include "numeric/e_series.h"

namespace quorvel {

// "exact" or an E series, "E12" to "E192", and the series of standard capacitors chosen with
// the resistors, if any; made only by shownSetNamed.
class ShownSetName {
 public:
  const std::string& text() const { return text_; }  // "exact", "E96"
  const std::optional<ESeries>& capacitorSeries() const { return capacitors_; }
  // The same set with capacitors from `series` (E6 to E192), chosen as the check chooses them.
  ShownSetName withCapacitorsFrom(ESeries series) const;

 private:
  friend std::optional<ShownSetName> shownSetNamed(std::string_view name);
  explicit ShownSetName(std::string text) : text_(std::move(text)) {}
  std::string text_;
  std::optional<ESeries> capacitors_;
};

// The set of that name, exactly; nothing for any other name ("table" included: the table's
// values are what the screens show without the option).
std::optional<ShownSetName> shownSetNamed(std::string_view name);

// Every name shownSetNamed takes, as a usage line shows them: "exact|E12|E24|E48|E96|E192".
std::string shownSetChoices();

// A capacitor series by its exact name, E6 to E192; nothing otherwise.
std::optional<ESeries> shownCapacitorSeriesNamed(std::string_view name);

// Every name shownCapacitorSeriesNamed takes: "E6|E12|E24|E48|E96|E192".
std::string shownCapacitorSeriesChoices();

struct ShownValues {
  DesignValues values;  // what the slots show: the set, or the table's where it cannot be made
  std::string line;     // at most kRealisedLineLength characters
  // With standard capacitors, and the set shown: "E12 capacitors", or "C kept: none in E12"
  // where no choice of them reaches the label. At most kCapacitorNoteLength characters.
  std::string capacitorNote;
};

// Where the line stands: inside the frame, on the row that every drawing leaves free.
inline constexpr int kRealisedLineRow = 21;
inline constexpr int kRealisedLineColumn = 3;
inline constexpr int kRealisedLineLength = 76;  // to column 78, the last inside the frame
// The note, beneath the line's head: the row is free of every drawing, and the closing
// prompt starts on it at column 25.
inline constexpr int kCapacitorNoteRow = 22;
inline constexpr int kCapacitorNoteColumn = 3;
inline constexpr int kCapacitorNoteLength = 21;  // to column 23, a blank before the prompt

// `table` are the design's values as the program computed them at the frequency asked for.
// With standard capacitors: those the check chooses for the set's resistor series (for the
// exact set, its default E96), the resistors solved for them and, for a series, snapped; where
// no choice of them realises the label, the capacitors typed, as the check keeps them.
// Never throws: a set that cannot be made, or whose figures are not found, is said on the line.
ShownValues shownValues(const ShownSetName& name, const DesignEntry& entry,
                        const DesignValues& table, float frequencyHz);

}  // namespace quorvel
