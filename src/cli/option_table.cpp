#include "cli/option_table.h"

#include <memory>
#include <string>

namespace quorvel {

namespace {

class TableHelpFormatter : public CLI::Formatter {
 public:
  explicit TableHelpFormatter(const HelpLayout& layout) : layout_(layout) {}

  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    return std::string(layout_.usage) + layout_.description + make_groups(app, mode) + "\n" + layout_.footer;
  }

 private:
  HelpLayout layout_;
};

}  // namespace

void declareOptions(CLI::App& app, std::initializer_list<std::span<const OptionRow>> tables, const HelpLayout& layout) {
  app.set_help_flag();
  app.formatter(std::make_shared<TableHelpFormatter>(layout));
  app.get_formatter()->column_width(layout.nameColumns);
  for (const std::span<const OptionRow> rows : tables) {
    for (const OptionRow& row : rows) {
      CLI::Option* option = row.value ? app.add_option(row.names) : app.add_flag(row.names);
      option->description(row.help);
      option->group(layout.heading);
      if (row.value) option->option_text(row.value);
    }
  }
}

}  // namespace quorvel
