#include "cli/command_line.h"

#include <algorithm>
#include <set>

#include "refusal/argument_text.h"

namespace quorvel {

namespace {

bool takesValue(const CLI::App& app, const std::string& name) {
  const CLI::Option* option = findOption(app, name);
  return option && option->get_items_expected_max() > 0;
}

// The arguments as CLI11 reads them: "--name=" with nothing after the sign is the option with
// an empty value, not the option with the next argument as its value.
std::vector<std::string> spelledOut(const CLI::App& app, const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (a.size() > 3 && a.starts_with("--") && a.back() == '=' && takesValue(app, a.substr(0, a.size() - 1))) {
      out.push_back(a.substr(0, a.size() - 1));
      out.emplace_back();
    } else {
      out.push_back(a);
    }
  }
  return out;
}

// The first flag given a value after "=" ("--json=", "--json=true"), which CLI11 would take
// as the flag itself; nothing when there is none. The value of an option is passed over.
const CLI::Option* flagWithValue(const CLI::App& app, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) continue;
    const std::size_t eq = a.find('=');
    const CLI::Option* option = findOption(app, a.substr(0, eq));
    if (!option) continue;
    if (option->get_items_expected_max() == 0 && eq != std::string::npos) return option;
    if (option->get_items_expected_max() > 0 && eq == std::string::npos) ++i;
  }
  return nullptr;
}

}  // namespace

const CLI::Option* findOption(const CLI::App& app, const std::string& name) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->check_name(name)) return option;
  }
  return nullptr;
}

std::string optionName(const CLI::Option& option) {
  const std::vector<std::string>& names = option.get_lnames();
  return names.empty() ? "-" + option.get_snames().front() : "--" + names.front();
}

bool isNumberArgument(const std::string& a) {
  return a.size() > 1 && a[0] == '-' && ((a[1] >= '0' && a[1] <= '9') || a[1] == '.');
}

CommandLine readCommandLine(CLI::App& app, const std::vector<std::string>& args) {
  CommandLine line;
  app.allow_extras();  // unknown options and the other arguments come back in order, told apart below
  for (CLI::Option* option : app.get_options()) {
    // Every value is kept, so that a repeat is refused below by name rather than by CLI11.
    if (option->get_items_expected_max() > 0) option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }
  std::vector<std::string> reversed = spelledOut(app, args);
  std::reverse(reversed.begin(), reversed.end());  // CLI11 takes them from the back
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& e) {
    // The one mismatch the grammar leaves: an option with a value as the last argument.
    for (const CLI::Option* option : app.get_options()) {
      const std::string what = e.what();
      if (option->get_items_expected_max() > 0 && what.starts_with(option->get_name() + ":") &&
          what.ends_with(" missing")) {
        line.error = "option " + optionName(*option) + " needs a value";
        return line;
      }
    }
    line.error = e.what();
    return line;
  } catch (const CLI::ParseError& e) {
    line.error = e.what();
    return line;
  }
  if (const CLI::Option* flag = flagWithValue(app, args)) {
    line.error = "option " + optionName(*flag) + " takes no value";
    return line;
  }
  bool optionsEnded = false;
  for (const std::string& a : app.remaining()) {
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-' && !isNumberArgument(a)) {
      line.error = "unknown option " + quotedArgument(a);
      return line;
    } else {
      line.others.push_back(a);
    }
  }
  std::set<const CLI::Option*> seen;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = optionName(*option);
    if (!seen.insert(option).second) {
      line.error = "option " + name + " is given twice";
      return line;
    }
    line.options.push_back(option);
  }
  return line;
}

}  // namespace quorvel
