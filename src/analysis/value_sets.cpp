#include "analysis/value_sets.h"

#include <optional>

#include "analysis/exact_values.h"
#include "analysis/standard_values.h"

namespace quorvel {

std::string ValueSetName::text() const {
  switch (kind) {
    case Kind::Table: return "table";
    case Kind::Exact: return "exact";
    case Kind::Series: return seriesName(series);
  }
  return "";
}

std::optional<ValueSetName> valueSetNamed(std::string_view name) {
  if (name == "table") return ValueSetName{ValueSetName::Kind::Table};
  if (name == "exact") return ValueSetName{ValueSetName::Kind::Exact};
  if (const auto s = seriesNamed(name)) return ValueSetName{ValueSetName::Kind::Series, *s};
  return std::nullopt;
}

std::string valueSetNames() {
  std::string text = "table, exact";
  for (std::size_t i = 0; i < std::size(kAllSeries); ++i) {
    text += (i + 1 == std::size(kAllSeries) ? " or " : ", ") + seriesName(kAllSeries[i]);
  }
  return text;
}

Result<ValueSetName> readValueSetName(const std::string& text, bool withTable) {
  const std::optional<ValueSetName> set = valueSetNamed(text);
  if (!set || (!withTable && set->kind == ValueSetName::Kind::Table)) {
    return Refusal::ofValue(Field::Values, text,
                            "is not a value set (" +
                                (withTable ? valueSetNames() : std::string("exact, E12, E24, E48, E96 or E192")) + ")");
  }
  return *set;
}

Result<ESeries> readCapacitorSeries(const std::string& text) {
  const std::optional<ESeries> series = capacitorSeriesNamed(text);
  if (!series) return Refusal::ofValue(Field::CapacitorSeries, text, "is not a series (E6, E12, E24, E48, E96 or E192)");
  return *series;
}

ValueSet valueSet(const DesignEntry& entry, const DesignValues& table, double frequencyHz,
                  ValueSetName name, bool snapTable) {
  return valueSets(entry, table, frequencyHz, {name}, snapTable).front();
}

std::vector<ValueSet> valueSets(const DesignEntry& entry, const DesignValues& table, double frequencyHz,
                                const std::vector<ValueSetName>& names, bool snapTable) {
  std::optional<ExactValues> exact;  // solved for the first set that needs it
  std::vector<ValueSet> sets;
  for (const ValueSetName& name : names) {
    ValueSet set{name, table, true, {}};
    const bool fromExact = name.kind == ValueSetName::Kind::Exact || (name.kind == ValueSetName::Kind::Series && !snapTable);
    if (fromExact) {
      if (!exact) exact = exactValues(entry, table, frequencyHz);
      set.values = exact->values;
      set.realisable = exact->realisable;
      set.notes = exact->notes;
    }
    if (name.kind == ValueSetName::Kind::Series) {
      set.values = snapToSeries(entry, snapTable ? table : exact->values, frequencyHz, name.series).values;
    }
    sets.push_back(std::move(set));
  }
  return sets;
}

}  // namespace quorvel
