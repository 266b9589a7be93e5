#include "report/report_text.h"

#include <cmath>

#include "text/number_format.h"
#include "catalogue/value_label_rule.h"

namespace quorvel {

std::string partRoleText(const CircuitPart& part) {
  return part.designRole.duty == DesignRole::Duty::None ? part.label : designRoleText(part.designRole);
}

std::string partValueText(const CircuitPart& part, int digits) {
  if (part.kind == CircuitPart::Kind::Capacitor) return resultScreenLabel(part);
  return ohmsText(part.siValue(), digits);
}

std::string resultScreenLabel(const CircuitPart& part) {
  const ShownValue shown =
      part.kind == CircuitPart::Kind::Capacitor ? shownCapacitor(part.value) : shownResistor(part.value);
  return formatNumber(shown.number) + shown.unit;
}

std::string qText(double q, int digits) {
  if (std::isinf(q)) return q > 0 ? "infinite" : "-infinite";
  return significant(q, digits);
}

std::string foundHertzText(double hz, int digits) {
  return hz > 0 && std::isfinite(hz) ? significant(hz, digits) + " Hz" : "not found";
}

}  // namespace quorvel
