#include "synthesis/buildable_parts.h"

#include <string>

namespace quorvel {

std::optional<DesignRefusal> refuseUnbuildableParts(const FilterRequest& asked, const Circuit& circuit) {
  for (const CircuitPart& part : circuit.parts) {
    if (part.open) continue;
    const bool resistor = part.kind == CircuitPart::Kind::Resistor;
    const double value = part.siValue();
    if (value >= (resistor ? kLeastOhms : kLeastFarads) && value <= (resistor ? kMostOhms : kMostFarads)) continue;
    using Duty = DesignRole::Duty;
    const Duty duty = part.designRole.duty;
    const bool gain = duty == Duty::GainFeedbackResistor || duty == Duty::GainGroundResistor ||
                      duty == Duty::AfterGainFeedbackResistor || duty == Duty::AfterGainGroundResistor;
    const std::string argument = gain ? "--gain" : asked.capacitorFarads ? "--c" : "--f";
    return DesignRefusal{argument, argument + ": the " + designRoleText(part.designRole) + " " + part.name + " would lie outside " +
                                       (resistor ? "1 milliohm to 1 teraohm" : "1 fF to 1 F") +
                                       ", beyond any part that is made; ask for another --f, --c, --impedance, "
                                       "--gain or --q"};
  }
  return std::nullopt;
}

}  // namespace quorvel
