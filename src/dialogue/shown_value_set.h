#pragma once
// The value set the result screens show in place of the table's (quorvel --values SET), and
// the line beneath the drawing that gives the design's label and what the set realises, as the
// check computes them: "lpf2bw6 E96: -3 dB 1003 Hz (+0.35 %), gain 6".

#include <optional>
#include <string>
#include <string_view>

#include "design/component_values.h"
#include "design/design_entry.h"

namespace quorvel {

// "exact" or an E series, "E12" to "E192"; made only by shownSetNamed.
class ShownSetName {
 public:
  const std::string& text() const { return text_; }

 private:
  friend std::optional<ShownSetName> shownSetNamed(std::string_view name);
  explicit ShownSetName(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// The set of that name, exactly; nothing for any other name ("table" included: the table's
// values are what the screens show without the option).
std::optional<ShownSetName> shownSetNamed(std::string_view name);

// Every name shownSetNamed takes, as a usage line shows them: "exact|E12|E24|E48|E96|E192".
std::string shownSetChoices();

struct ShownValues {
  DesignValues values;  // what the slots show: the set, or the table's where it cannot be made
  std::string line;     // at most kRealisedLineLength characters
};

// Where the line stands: inside the frame, on the row that every drawing leaves free.
inline constexpr int kRealisedLineRow = 21;
inline constexpr int kRealisedLineColumn = 3;
inline constexpr int kRealisedLineLength = 76;  // to column 78, the last inside the frame

// `table` are the design's values as the program computed them at the frequency asked for.
// Never throws: a set that cannot be made, or whose figures are not found, is said on the line.
ShownValues shownValues(const ShownSetName& name, const DesignEntry& entry,
                        const DesignValues& table, float frequencyHz);

}  // namespace quorvel
