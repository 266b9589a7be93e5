// quorvel-check: the designs' realised responses, beside the interactive program.

#include <iostream>
#include <string>
#include <vector>

#include "check/check_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quorvel::runCheckCommand(args, std::cout, std::cerr);
}
