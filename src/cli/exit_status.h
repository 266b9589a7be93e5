#pragma once
// The exit statuses every command-line program of Quorvel uses and documents in its man page
// (the interactive program has its own: console/run_end.h).

namespace quorvel {

enum class CommandStatus : int {
  Done = 0,
  Failed = 1,       // the arguments are usable but the work cannot be done (each program says when)
  Usage = 2,        // an argument the program cannot use; the message ends with usageEnding()
  WriteFailed = 3,  // standard output or standard error could not be written in full
  OutOfMemory = 4,  // memory, or another resource of the system, ran out
};

constexpr int statusCode(CommandStatus status) { return static_cast<int>(status); }

}  // namespace quorvel
