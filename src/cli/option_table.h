#pragma once
// A program's options as one table whose rows carry their readers: each row declares an option
// on the CLI::App, gives its line in --help, names the field a refusal of it names, and takes
// its value into the program's options. The rows both command-line programs take are written
// once, for any options type that has their places (options/option_values.h); each program adds
// its own rows, and the help text, what the program accepts and how it reads each value cannot
// drift apart.
//
//   const OptionTable<DesignOptions> table{{kOwnRows, kSharedOptionRows<DesignOptions>}};
//   CLI::App app{"", "quorvel-design"};
//   table.declare(app, HelpLayout{kUsage, kDescription, "Options", kFooter, 19});
//   const CommandLine line = readCommandLine(app, args);
//   if (auto refusal = table.take(line, options)) ...  // each value read in the order given
//   table.name(Field::Gain)                             // "--gain"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "refusal/refusal.h"

namespace quorvel {

// An option: its names ("-h,--help"), the name of its value (nothing for a flag), its help,
// whose lines are broken where the text has "\n", the field it sets, and its reader (the value,
// empty for a flag; nothing for --help and --version, which the program asks of the app).
template <class Options>
struct OptionRow {
  const char* names;
  const char* value;
  const char* help;
  Field field;
  std::optional<Refusal> (*read)(const std::string& value, Options& options);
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

// Makes app.help() the layout's text (set_help_flag() first, so that --help is a row like any
// other), and declares one option of the table on `app`.
void declareHelpLayout(CLI::App& app, const HelpLayout& layout);
void declareOption(CLI::App& app, const char* names, const char* value, const char* help, const char* heading);

// The name a row is known by in messages, as optionName gives it: "--help" for "-h,--help".
std::string rowName(const char* names);

template <class Options>
class OptionTable {
 public:
  OptionTable(std::initializer_list<std::span<const OptionRow<Options>>> tables) : tables_(tables) {}

  // Every row, in order, on `app`, with the layout's help text.
  void declare(CLI::App& app, const HelpLayout& layout) const {
    declareHelpLayout(app, layout);
    for (const std::span<const OptionRow<Options>> rows : tables_) {
      for (const OptionRow<Options>& row : rows) declareOption(app, row.names, row.value, row.help, layout.heading);
    }
  }

  // Each option of `line` by its row's reader, in the order given; the first refusal, if any.
  // `given` gets each option's field, in the same order.
  std::optional<Refusal> take(const CommandLine& line, Options& options, std::vector<Field>* given) const {
    for (const CLI::Option* option : line.options) {
      const OptionRow<Options>* row = rowNamed(optionName(*option));
      if (!row) continue;
      given->push_back(row->field);
      if (!row->read) continue;
      const std::string value = option->get_items_expected_max() == 0 ? std::string() : option->results().at(0);
      if (std::optional<Refusal> refusal = row->read(value, options)) return refusal;
    }
    return std::nullopt;
  }

  // The name of the first row that sets `field`; empty when none does.
  std::string name(Field field) const {
    for (const std::span<const OptionRow<Options>> rows : tables_) {
      for (const OptionRow<Options>& row : rows) {
        if (row.field == field) return rowName(row.names);
      }
    }
    return {};
  }

 private:
  const OptionRow<Options>* rowNamed(const std::string& name) const {
    for (const std::span<const OptionRow<Options>> rows : tables_) {
      for (const OptionRow<Options>& row : rows) {
        if (rowName(row.names) == name) return &row;
      }
    }
    return nullptr;
  }

  std::vector<std::span<const OptionRow<Options>>> tables_;
};

}  // namespace quorvel
