#pragma once
// The texts every command-line program shares: its --version line and the way it refuses an
// argument.
//
//   versionLine("quorvel-check")  "quorvel-check 1.5\n" (the version set once in CMake)
//   refuseArguments(err, "quorvel-check", "unknown option \"--plot\"") writes
//     quorvel-check: unknown option "--plot"
//     Try 'quorvel-check --help'.
//   and returns ExitStatus::Usage (2) as an int, ready for main's return.

#include <ostream>
#include <string>
#include <string_view>

namespace quorvel {

// The version of every program, from the project's version in CMakeLists.txt.
std::string_view programVersion();

// "PROGRAM VERSION" and a line end: what --version prints.
std::string versionLine(std::string_view program);

// "Try 'PROGRAM --help'." and a line end: the last line of every argument error.
std::string usageEnding(std::string_view program);

// Writes "PROGRAM: MESSAGE" and the usage ending to `err`; returns the usage status.
int refuseArguments(std::ostream& err, std::string_view program, std::string_view message);

}  // namespace quorvel
