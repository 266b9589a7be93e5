#pragma once
// A program's options as one table: each row declares an option on the CLI::App and gives its
// line in --help, so that the help text and what the program accepts cannot drift apart.
//
//   constexpr OptionRow kOptions[] = {{"--json", nullptr, "the report as JSON"},
//                                     {"--trials", "N", "builds in the tolerance run"}};
//   CLI::App app{"", "quorvel-design"};
//   declareOptions(app, {kOptions}, HelpLayout{kUsage, kDescription, "Options", kFooter, 19});
//   app.help()   // the usage lines, the description, the table under its heading, the footer

#include <initializer_list>
#include <span>

#include <CLI/CLI.hpp>

namespace quorvel {

// An option: its names ("-h,--help"), the name of its value (nothing for a flag) and its
// help, whose lines are broken where the text has "\n".
struct OptionRow {
  const char* names;
  const char* value;
  const char* help;
};

// The text --help writes around the table: usage lines first, then the description, the
// heading and the table (each option's names and value in `nameColumns` columns), a blank
// line and the footer.
struct HelpLayout {
  const char* usage;
  const char* description;
  const char* heading;
  const char* footer;
  std::size_t nameColumns;
};

// Declares each row of the tables, in order, on `app` (set_help_flag() first, so that --help is
// a row like any other) and makes app.help() the layout's text.
void declareOptions(CLI::App& app, std::initializer_list<std::span<const OptionRow>> tables, const HelpLayout& layout);

}  // namespace quorvel
