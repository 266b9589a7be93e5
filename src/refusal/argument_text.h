#pragma once
// How a message quotes a command-line argument.

#include <string>

namespace quorvel {

// Control bytes (C0, DEL and C1, the latter raw or in UTF-8) and bytes that are not UTF-8 are
// written as \xHH, and a backslash as \\, so that nothing typed on the command line acts on
// the terminal that shows the message.
std::string shown(const std::string& argument);

// The argument shown between double quotes, as every message names it: "--plot" or "\x1B[2J".
std::string quotedArgument(const std::string& argument);

}  // namespace quorvel
