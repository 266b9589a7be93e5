#include "dialogue/program_arguments.h"

namespace quorvel {

namespace {

constexpr std::string_view kValuesOption = "--values";

ProgramArguments refused(std::string complaint) {
  ProgramArguments result;
  result.action = ProgramArguments::Action::Refuse;
  result.complaint = std::move(complaint);
  return result;
}

}  // namespace

ProgramArguments readProgramArguments(std::span<const std::string_view> arguments) {
  ProgramArguments result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help") return ProgramArguments{ProgramArguments::Action::Help, {}, {}};
    if (argument == "--version") return ProgramArguments{ProgramArguments::Action::Version, {}, {}};
    std::optional<std::string_view> name;
    if (argument == kValuesOption) {
      if (i + 1 == arguments.size()) return refused("--values needs a value set: " + shownSetChoices());
      name = arguments[++i];
    } else if (argument.starts_with(kValuesOption) && argument[kValuesOption.size()] == '=') {
      name = argument.substr(kValuesOption.size() + 1);
    } else {
      return refused("unknown argument '" + std::string(argument) + "'");
    }
    result.shownSet = shownSetNamed(*name);
    if (!result.shownSet) {
      return refused("unknown value set '" + std::string(*name) + "' (" + shownSetChoices() + ")");
    }
  }
  return result;
}

std::string usageLine() { return "usage: quorvel [--values " + shownSetChoices() + "] [--help] [--version]\n"; }

std::string versionText() { return std::string("quorvel ") + QUORVEL_VERSION + "\n"; }

std::string helpText() {
  return usageLine() +
         "\n"
         "Designs op-amp active RC filters in an 80 x 25 text dialogue; see quorvel(1).\n"
         "\n"
         "  --values SET  every result screen shows the value set SET in place of the\n"
         "                table's values: exact (the values that realise the design's\n"
         "                label) or those snapped to E12, E24, E48, E96 or E192, with a\n"
         "                line saying what the set realises, as quorvel-check finds it\n"
         "  --help        print this help and exit\n"
         "  --version     print the version and exit\n";
}

}  // namespace quorvel
