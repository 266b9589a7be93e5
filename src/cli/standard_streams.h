#pragma once
// The main of every command-line program: the command writes to standard output and standard
// error through streams that notice a failed write, and a report cut short never ends with
// status 0.
//
//   int main(int argc, char** argv) {
//     const std::vector<std::string> args(argv + 1, argv + argc);
//     return runWithStandardStreams("quorvel-design", [&](std::ostream& out, std::ostream& err) {
//       return runDesignCommand(args, out, err);
//     });
//   }

#include <functional>
#include <ostream>
#include <string_view>

namespace quorvel {

// The command's status; ExitStatus::SystemRefused (4) when it threw std::bad_alloc ("PROGRAM:
// out of memory") or another std::exception (a thread the system refused, say: "PROGRAM:
// WHAT"), so the command must make its whole output before it writes any; and
// ExitStatus::WriteFailed (3) instead when standard output could not be written in full
// (said on standard error as "PROGRAM: cannot write to standard output: REASON"; a reader
// gone is one such error, "Broken pipe", as SIGPIPE is ignored from the start), or when
// standard error failed after a status of 0.
int runWithStandardStreams(std::string_view program,
                           const std::function<int(std::ostream& out, std::ostream& err)>& command);

}  // namespace quorvel
