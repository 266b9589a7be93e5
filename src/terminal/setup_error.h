#pragma once
// The terminal could not be set up: the self-pipe of the signals, the signal handlers or the
// terminal's modes were refused. Whatever had been set up is given back before it is thrown,
// so the program ends with the terminal as it was (ExitStatus::SystemRefused).

#include <stdexcept>
#include <string>

namespace quorvel {

class SetupError : public std::runtime_error {
 public:
  // `what` says what could not be done, `error` the errno that said why.
  SetupError(const std::string& what, int error);
};

}  // namespace quorvel
