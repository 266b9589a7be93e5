// The shared reading of a command line, on a small program of its own: one flag and one
// option with a value, as any command-line program declares them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"

namespace quorvel {
namespace {

using Args = std::vector<std::string>;

struct Read {
  Args others;
  std::vector<std::string> options;  // "NAME=VALUE" in the order given, a flag as its name
  std::string error;
};

Read read(const Args& args) {
  CLI::App app{"", "program"};
  app.set_help_flag();
  app.add_flag("--flag");
  app.add_option("--level");
  const CommandLine line = readCommandLine(app, args);
  Read r{line.others, {}, line.error};
  for (const CLI::Option* option : line.options) {
    r.options.push_back(optionName(*option) +
                        (option->get_items_expected_max() > 0 ? "=" + option->results().at(0) : ""));
  }
  return r;
}

TEST(CommandLine, ReadsOptionsAnywhereAndTheRestInOrder) {
  struct Case {
    Args args;
    Args others;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {{"a", "--flag", "b", "--level", "3", "c"}, {"a", "b", "c"}, {"--flag", "--level=3"}},
      {{"--level=3", "a"}, {"a"}, {"--level=3"}},
      {{"--level=", "a"}, {"a"}, {"--level="}},
      {{"--level", "--flag"}, {}, {"--level=--flag"}},
      {{"--level", "--flag=1"}, {}, {"--level=--flag=1"}},
      {{"--level", "-.5", "-.5", "-7", "-"}, {"-.5", "-7", "-"}, {"--level=-.5"}},
      {{"a", "--", "--flag", "--", "-x"}, {"a", "--flag", "--", "-x"}, {}},
      {{"--flag", "--level", "=", "--"}, {}, {"--flag", "--level=="}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += "[" + a + "]";
    SCOPED_TRACE(trace);
    const Read r = read(c.args);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.others, c.others);
    EXPECT_EQ(r.options, c.options);
  }
}

TEST(CommandLine, RefusesWithAMessageThatNamesTheArgument) {
  struct Case {
    Args args;
    const char* error;
  };
  const Case cases[] = {
      {{"a", "--other"}, "unknown option \"--other\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"-\x1b[2J"}, "unknown option \"-\\x1B[2J\""},
      {{"--other=1", "--flag"}, "unknown option \"--other=1\""},
      {{"a", "--level"}, "option --level needs a value"},
      {{"--flag", "a", "--flag"}, "option --flag is given twice"},
      {{"--level", "1", "--level=2"}, "option --level is given twice"},
      {{"--flag=yes"}, "option --flag takes no value"},
      {{"--flag=true"}, "option --flag takes no value"},
      {{"a", "--flag="}, "option --flag takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(read(c.args).error, c.error);
  }
}

}  // namespace
}  // namespace quorvel
