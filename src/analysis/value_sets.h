#pragma once
// The value sets of a design by name: "table" (the program's own values), "exact" (the values
// that realise the label) and "E12" to "E192" (the exact set, or the table's, snapped to that
// series). The report, the netlist and the plots ask for a set by its name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_circuit.h"
#include "numeric/e_series.h"
#include "catalogue/design_entry.h"
#include "refusal/refusal.h"

namespace quorvel {

struct ValueSetName {
  enum class Kind { Table, Exact, Series };
  Kind kind = Kind::Table;
  ESeries series = ESeries::E96;  // Kind::Series only

  std::string text() const;  // "table", "exact", "E96"
};

// "table", "exact" or a series name, exactly; nothing otherwise.
std::optional<ValueSetName> valueSetNamed(std::string_view name);

// Every name valueSetNamed takes, for messages: "table, exact, E12, E24, E48, E96 or E192".
std::string valueSetNames();

// The value sets and series as all three programs read them from their arguments, each refused
// in the same words wherever it is taken:
//   --values "E7" is not a value set (exact, E12, E24, E48, E96 or E192)
//   --cap-series "E7" is not a series (E6, E12, E24, E48, E96 or E192)
// `withTable`: the table's own values are a set too (quorvel-check).
Result<ValueSetName> readValueSetName(const std::string& text, bool withTable);  // Field::Values
Result<ESeries> readCapacitorSeries(const std::string& text);                    // Field::CapacitorSeries

struct ValueSet {
  ValueSetName name;
  DesignValues values;
  bool realisable = true;          // exact sets: whether the label is reachable at all
  std::vector<std::string> notes;  // exact sets: why not, or a changed gain split
};

// `table`: the design's values at the C and f asked for; `snapTable`: a series set snaps the
// table's values instead of the exact ones.
ValueSet valueSet(const DesignEntry& entry, const DesignValues& table, double frequencyHz,
                  ValueSetName name, bool snapTable = false);

// The sets named, in order, as valueSet gives each; the exact values, which the exact set and
// every series snapped from it share, are solved once.
std::vector<ValueSet> valueSets(const DesignEntry& entry, const DesignValues& table, double frequencyHz,
                                const std::vector<ValueSetName>& names, bool snapTable = false);

}  // namespace quorvel
