#include "dialogue/program_arguments.h"

#include "analysis/value_sets.h"
#include "refusal/refusal.h"

namespace quorvel {

namespace {

constexpr std::string_view kValuesOption = "--values";
constexpr std::string_view kCapSeriesOption = "--cap-series";

// The program's name for a field: the option that sets it.
std::string argumentName(Field field) {
  return std::string(field == Field::Values ? kValuesOption : field == Field::CapacitorSeries ? kCapSeriesOption : "");
}

ProgramArguments refused(std::string complaint) {
  ProgramArguments result;
  result.action = ProgramArguments::Action::Refuse;
  result.complaint = std::move(complaint);
  return result;
}

}  // namespace

ProgramArguments readProgramArguments(std::span<const std::string_view> arguments) {
  ProgramArguments result;
  std::optional<ESeries> capacitors;
  // Every argument is read, so that --help and --version win wherever they stand (as with
  // quorvel-check and quorvel-design); of the refusals the first is said.
  bool help = false, version = false;
  std::optional<ProgramArguments> refusal;
  auto refuse = [&refusal](std::string complaint) {
    if (!refusal) refusal = refused(std::move(complaint));
  };
  bool valuesGiven = false, capacitorsGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help") {
      help = true;
      continue;
    }
    if (argument == "--version") {
      version = true;
      continue;
    }
    // --values SET and --cap-series S, each as two arguments or joined by '=', each once.
    std::string_view option;
    for (const std::string_view known : {kValuesOption, kCapSeriesOption}) {
      if (argument == known || (argument.starts_with(known) && argument[known.size()] == '=')) option = known;
    }
    const bool values = option == kValuesOption;
    if (option.empty()) {
      refuse("unknown argument '" + std::string(argument) + "'");
      continue;
    }
    std::string_view name;
    if (argument.size() > option.size()) {
      name = argument.substr(option.size() + 1);
    } else if (i + 1 == arguments.size()) {
      refuse(std::string(option) + (values ? " needs a value set: " + shownSetChoices()
                                           : " needs a capacitor series: " + shownCapacitorSeriesChoices()));
      continue;
    } else {
      name = arguments[++i];
    }
    bool& given = values ? valuesGiven : capacitorsGiven;
    if (given) {
      refuse("option " + std::string(option) + " is given twice");
      continue;
    }
    given = true;
    // Refused in the words of the other two programs, which take the same sets and series.
    if (values) {
      const Result<ValueSetName> set = readValueSetName(std::string(name), false);
      if (set.ok()) {
        result.shownSet = shownSetNamed(name);
      } else {
        refuse(refusalText(set.refusal(), argumentName));
      }
    } else {
      const Result<ESeries> series = readCapacitorSeries(std::string(name));
      if (series.ok()) {
        capacitors = series.value();
      } else {
        refuse(refusalText(series.refusal(), argumentName));
      }
    }
  }
  if (help) return ProgramArguments{ProgramArguments::Action::Help, {}, {}};
  if (version) return ProgramArguments{ProgramArguments::Action::Version, {}, {}};
  if (refusal) return *refusal;
  if (capacitors) {
    // The table's values are the program's own for the C typed: standard capacitors belong
    // to a set whose resistors are solved for them.
    if (!result.shownSet) return refused("--cap-series needs --values: it chooses the capacitors of the set shown");
    result.shownSet = result.shownSet->withCapacitorsFrom(*capacitors);
  }
  return result;
}

std::string usageLine() {
  return "usage: quorvel [--values " + shownSetChoices() + "\n" +  //
         "               [--cap-series " + shownCapacitorSeriesChoices() + "]] [--help] [--version]\n";
}

std::string versionText() { return std::string("quorvel ") + QUORVEL_VERSION + "\n"; }

std::string helpText() {
  return usageLine() +
         "\n"
         "Designs op-amp active RC filters in an 80 x 25 text dialogue; see quorvel(1).\n"
         "\n"
         "  --values SET      every result screen shows the value set SET in place of\n"
         "                    the table's values: exact (the values that realise the\n"
         "                    design's label) or those snapped to E12, E24, E48, E96\n"
         "                    or E192, with a line saying what the set realises, as\n"
         "                    quorvel-check finds it\n"
         "  --cap-series S    with --values: the set's capacitors from E6, E12, E24,\n"
         "                    E48, E96 or E192, chosen with its resistors as\n"
         "                    quorvel-check --cap-series chooses them, the resistors\n"
         "                    solved for them; the row beneath the line names the\n"
         "                    capacitors' series (\"E12 capacitors\")\n"
         "  --help            print this help and exit\n"
         "  --version         print the version and exit\n";
}

}  // namespace quorvel
