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

void declareHelpLayout(CLI::App& app, const HelpLayout& layout) {
  app.set_help_flag();
  app.formatter(std::make_shared<TableHelpFormatter>(layout));
  app.get_formatter()->column_width(layout.nameColumns);
}

void declareOption(CLI::App& app, const char* names, const char* value, const char* help, const char* heading) {
  CLI::Option* option = value ? app.add_option(names) : app.add_flag(names);
  option->description(help);
  option->group(heading);
  if (value) option->option_text(value);
}

std::string rowName(const char* names) {
  const std::string all = names;
  const std::size_t longName = all.find("--");
  if (longName == std::string::npos) return all.substr(0, all.find(','));
  return all.substr(longName, all.find(',', longName) - longName);
}

}  // namespace quorvel
