#include "synthesis/buildable_parts.h"

#include <string>

namespace quorvel {

std::optional<DesignRefusal> refuseUnbuildableParts(const FilterRequest& asked, const Circuit& circuit) {
  for (const CircuitPart& part : circuit.parts) {
    if (part.open) continue;
    const bool resistor = part.kind == CircuitPart::Kind::Resistor;
    const double value = part.siValue();
    if (value >= (resistor ? kLeastOhms : kLeastFarads) && value <= (resistor ? kMostOhms : kMostFarads)) continue;
    const std::string argument = part.role.find("gain") != std::string::npos ? "--gain"
                                 : asked.capacitorFarads                      ? "--c"
                                                                              : "--f";
    return DesignRefusal{argument, argument + ": the " + part.role + " " + part.name + " would lie outside " +
                                       (resistor ? "1 milliohm to 1 teraohm" : "1 fF to 1 F") +
                                       ", beyond any part that is made; ask for another --f, --c, --impedance, "
                                       "--gain or --q"};
  }
  return std::nullopt;
}

}  // namespace quorvel
