/*
 * Joins a failed step and its errno text into one message.
 */
#include "terminal/setup_error.h"

#include <cstring>

namespace quorvel {

// Copies strerror's text before a later call can overwrite it.
SetupError::SetupError(const std::string& what, int error)
    : std::runtime_error(what + ": " + std::strerror(error)) {}

}  // namespace quorvel
