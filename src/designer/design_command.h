#pragma once
// The quorvel-design command line: from what the engineer asks for to a build.

#include <ostream>
#include <string>
#include <vector>

namespace quorvel {

// Exit statuses of quorvel-design (also in its --help text and man page).
enum class DesignStatus : int {
  Done = 0,
  BadArguments = 2,  // an argument it cannot use, or a filter it cannot design (said why)
  WriteFailed = 3,   // standard output or standard error could not be written
  OutOfMemory = 4,   // memory (or another resource, a thread) ran out; nothing is written
};

// `args` are the arguments after the program name. Output to `out`, messages to `err`.
int runDesignCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorvel
