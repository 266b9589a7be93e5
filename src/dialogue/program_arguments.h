#pragma once
// The interactive program's command line: quorvel [--values SET [--cap-series S]] [--help]
// [--version]. Without arguments the run is the plain dialogue.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/shown_value_set.h"

namespace quorvel {

struct ProgramArguments {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::optional<ShownSetName> shownSet;  // Run: --values SET (or =SET), with --cap-series S its capacitors
  std::string complaint;                 // Refuse: what is wrong, without the program's name
};

// The arguments after the program's name. --help, then --version, win over every other
// argument wherever they stand, even one refused; otherwise the first argument that cannot be
// used is refused, an option given twice among them.
ProgramArguments readProgramArguments(std::span<const std::string_view> arguments);

std::string helpText();     // for --help, ending in a newline
std::string versionText();  // "quorvel 1.5\n"
std::string usageLine();    // "usage: quorvel [--values exact|E12|...\n  [--cap-series E6|...]] ...", two lines

}  // namespace quorvel
