#pragma once
// quorvel-check's options. They may stand in any order before LABEL C F; each that takes a
// value takes the next argument. A value it cannot use is refused with a message that names
// the option and the value.

#include <optional>
#include <string>
#include <vector>

namespace quorvel {

struct CheckOptions {
  bool help = false;
  bool spice = false;  // the netlist instead of the report
  bool svg = false;    // the Bode plot instead of the report
  bool csv = false;    // the response table instead of the report
  std::optional<double> gbwHz;  // --gbw: single-pole op-amps of this GBW
  double swingVpp = 10;         // --swing: the full-scale output swing for the slew rate
  std::vector<std::string> operands;  // what follows the options: LABEL C F
};

struct ParsedOptions {
  std::optional<CheckOptions> options;
  std::string error;  // when options is empty: what is wrong, naming the argument
};

ParsedOptions parseCheckOptions(const std::vector<std::string>& args);

}  // namespace quorvel
