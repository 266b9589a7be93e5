#pragma once
// How every command-line program reads its arguments with CLI11: the options are declared on
// a CLI::App (flags and options with one value; no positionals), and readCommandLine applies
// the shared conventions:
//   - options stand anywhere among the other arguments; "--" ends them;
//   - a value is the next argument or follows "=" ("--name=" is the empty value);
//   - an argument that starts with "-" and a digit or "." is a number (a negative C), not an
//     option; any other argument that starts with "-" before "--" is an option;
//   - each option at most once, and a flag takes no value.
// A program then judges each option's value in the order given and checks the other
// arguments (LABEL C F, say) itself. Its messages go through refuseArguments (program_text.h).
//
//   CLI::App app{"", "quorvel-design"};
//   app.set_help_flag();  // --help and --version as flags, so they win over any refusal
//   app.add_flag("--version");
//   app.add_option("--gbw");
//   const CommandLine line = readCommandLine(app, args);
//   if (findOption(app, "--version")->count() > 0) ...   // also after a refusal
//   if (!line.error.empty()) return refuseArguments(err, "quorvel-design", line.error);
//   for (const CLI::Option* option : line.options) ... optionName(*option), option->results()

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace quorvel {

struct CommandLine {
  std::vector<std::string> others;            // every argument that is no option, in order
  std::vector<const CLI::Option*> options;    // each option given, in the order given
  std::string error;                          // what is wrong, naming the argument; empty if nothing
};

CommandLine readCommandLine(CLI::App& app, const std::vector<std::string>& args);

// The option of `app` called `name` ("--help"); nothing when there is none. Unlike CLI11's own
// lookup, which is noexcept, memory running out in it throws, and the program ends with its
// message and status rather than by std::terminate.
const CLI::Option* findOption(const CLI::App& app, const std::string& name);

// The name an option is known by in messages: its first long name ("--help" for -h,--help).
std::string optionName(const CLI::Option& option);

// An argument that starts with "-" and a digit or "." (-5, -.01): a number, not an option.
bool isNumberArgument(const std::string& argument);

}  // namespace quorvel
