#include "dialogue/shown_value_set.h"

#include <cmath>
#include <new>
#include <cstdio>
#include <exception>
#include <vector>

#include "analysis/capacitor_choice.h"
#include "analysis/design_check.h"
#include "analysis/standard_values.h"
#include "analysis/value_sets.h"
#include "text/number_text.h"
#include "catalogue/design_description.h"

namespace quorvel {

namespace {

// "+0.35 %"; "-" for a figure not found.
std::string errorText(double fraction) { return std::isfinite(fraction) ? percentText(fraction, 2) : "-"; }

// Four significant digits, in hertz up to 9999 and in kHz, MHz, ... above: "1003 Hz", "12.35 kHz".
std::string frequencyText(double hz) {
  const char* units[] = {"Hz", "kHz", "MHz", "GHz", "THz"};
  int u = 0;
  while (u < 4 && std::fabs(hz) >= 9999.5) {
    hz /= 1000;
    ++u;
  }
  return significant(hz, 4) + " " + units[u];
}

// Hundredths of a decibel: "1.02 dB", "0.00 dB" (a ripple all but gone).
std::string decibelText(double db) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2f dB", db);
  return text;
}

// The check's name of the design's frequency figure, less a trailing " frequency": "-3 dB",
// "ripple edge", "centre", "notch".
std::string frequencyName(const DesignEntry& entry) {
  std::string name = frequencyFigureName(entry);
  const std::string_view tail = " frequency";
  if (name.size() > tail.size() && name.ends_with(tail)) name.resize(name.size() - tail.size());
  return name;
}

// The figures in the order the line gives them; the line leaves out the last ones where it
// would not fit the frame (at frequencies far outside any circuit's).
std::vector<std::string> figureTexts(const DesignEntry& entry, const DesignCheck& check) {
  const DesignFigures& fig = check.figures;
  std::vector<std::string> texts;
  texts.push_back((fig.stable ? "" : "unstable, ") + frequencyName(entry) + " " +
                  (fig.frequencyHz > 0 ? frequencyText(fig.frequencyHz) + " (" + errorText(check.frequencyError) + ")"
                                       : "not found"));
  texts.push_back("gain " + significant(fig.gain, 3));
  if (entry.rippleDb) texts.push_back("ripple " + (fig.rippleDb ? decibelText(*fig.rippleDb) : "not found"));
  if (entry.q) {
    texts.push_back("Q " + (fig.bandQ ? significant(*fig.bandQ, 3) + " (" + errorText(check.qError.value_or(NAN)) + ")"
                                      : "not found"));
  }
  return texts;
}

// `head` and as many of the figures as fit the line, joined by ", ".
std::string fittedLine(const std::string& head, const std::vector<std::string>& figures) {
  std::string line = head;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const std::string next = line + (i ? ", " : "") + figures[i];
    if (i > 0 && next.size() > static_cast<std::size_t>(kRealisedLineLength)) break;
    line = next;
  }
  return line;
}

// Whether every value the design uses is a positive number the screen can show.
bool showable(const DesignEntry& entry, const DesignValues& values) {
  auto fine = [](float v) { return std::isfinite(v) && v > 0; };
  for (int i = 0; i < entry.coefficientCount; ++i) {
    if (!fine(values.resistors[static_cast<std::size_t>(i)])) return false;
  }
  return fine(values.capacitor) && fine(values.shuntCapacitor);
}

// The resistor series standard capacitors are chosen for when the set has none of its own
// (exact): the check's standard set's without --series.
constexpr ESeries kExactSetsResistorSeries = ESeries::E96;

// The values the set shows, and whether they realise the label, before any standard series:
// the exact values, with standard capacitors (`*choice`) where they are asked for and some
// choice of them reaches the label.
ExactValues exactValuesShown(const ShownSetName& name, const ValueSetName& setName, const DesignEntry& entry,
                             const DesignValues& table, float frequencyHz, std::optional<CapacitorChoice>* choice) {
  if (const std::optional<ESeries> capacitors = name.capacitorSeries()) {
    const bool series = setName.kind == ValueSetName::Kind::Series;
    *choice = chooseCapacitors(entry, table, frequencyHz, *capacitors, series ? setName.series : kExactSetsResistorSeries);
    if (*choice) return (*choice)->exact;
  }
  return exactValues(entry, table, frequencyHz);
}

}  // namespace

ShownSetName ShownSetName::withCapacitorsFrom(ESeries series) const {
  ShownSetName set = *this;
  set.capacitors_ = series;
  return set;
}

std::optional<ShownSetName> shownSetNamed(std::string_view name) {
  const std::optional<ValueSetName> set = valueSetNamed(name);
  if (!set || set->kind == ValueSetName::Kind::Table) return std::nullopt;
  return ShownSetName(set->text());
}

std::string shownSetChoices() {
  std::string text = "exact";
  for (const ESeries series : kAllSeries) text += "|" + seriesName(series);
  return text;
}

std::optional<ESeries> shownCapacitorSeriesNamed(std::string_view name) { return capacitorSeriesNamed(name); }

std::string shownCapacitorSeriesChoices() {
  std::string text;
  for (const ESeries series : kCapacitorSeries) text += (text.empty() ? "" : "|") + seriesName(series);
  return text;
}

ShownValues shownValues(const ShownSetName& name, const DesignEntry& entry,
                        const DesignValues& table, float frequencyHz) {
  const std::string head = std::string(entry.label) + " " + name.text() + ": ";
  ShownValues shown{table, head, {}};
  // The analysis takes positive values and frequencies only (a negative C or f is the
  // program's to show, not a circuit); the series are snapped from the exact set.
  if (!(frequencyHz > 0 && std::isfinite(frequencyHz)) || !showable(entry, table)) {
    shown.line += "needs a positive C and f; the table's values shown";
    return shown;
  }
  try {
    const ValueSetName setName = *valueSetNamed(name.text());
    std::optional<CapacitorChoice> choice;
    const ExactValues exact = exactValuesShown(name, setName, entry, table, frequencyHz, &choice);
    DesignValues values = exact.values;
    if (setName.kind == ValueSetName::Kind::Series && showable(entry, values)) {
      values = choice ? choice->standard.values : snapToSeries(entry, exact.values, frequencyHz, setName.series).values;
    }
    if (!showable(entry, values)) {
      shown.line += "cannot be made here; the table's values shown";
    } else {
      shown.values = values;
      if (!exact.realisable) shown.line += "out of reach, nearest: ";
      if (const std::optional<ESeries> capacitors = name.capacitorSeries()) {
        shown.capacitorNote = choice ? seriesName(*capacitors) + " capacitors" : "C kept: none in " + seriesName(*capacitors);
      }
      shown.line = fittedLine(shown.line, figureTexts(entry, checkDesign(entry, values, frequencyHz)));
    }
  } catch (const std::bad_alloc&) {
    throw;  // memory running out ends the program with its message and status, as anywhere
  } catch (const std::exception&) {
    shown.values = table;
    shown.line = head + "cannot be analysed; the table's values shown";
    shown.capacitorNote.clear();
  }
  // The first figure always stands; a line still too long (no circuit's) is cut at the frame.
  if (shown.line.size() > static_cast<std::size_t>(kRealisedLineLength)) shown.line.resize(kRealisedLineLength);
  return shown;
}

}  // namespace quorvel
